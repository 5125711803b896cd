#pragma once

#include "core/doc/boardsnapshot.h"

class QPagedPaintDevice;
class QPainter;

// A signal table on paper, as the document window shows it: every
// connector on a page of its own with its heading (board, connector, base
// address), the pin table (pin, signal, auxiliary text) and, for a Paint
// connector, the wiring sketch beside the pins. A connector longer than a
// page goes on over the next one under its heading again. Proportions are
// those of the window's page, the page size that of the device.
namespace SignalTablePages {

// The painter must be active on the device. Returns the number of pages.
int draw(const BoardSnapshot &board, QPagedPaintDevice *device, QPainter *painter);

} // namespace SignalTablePages
