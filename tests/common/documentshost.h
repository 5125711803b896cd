#pragma once

#include "ui/doc/documentmanager.h"

#include <QMainWindow>
#include <QMdiArea>

#include <memory>

// The documents room without the main window, for the window tests of a
// room that needs only documents: a plain main window with a document area
// and the DocumentManager over it. settings must outlive the host.
class DocumentsHost
{
public:
    explicit DocumentsHost(const AppSettings &settings, QSize size = QSize(1000, 700))
        : window(std::make_unique<QMainWindow>()),
          area(new QMdiArea(window.get())),
          documents(new DocumentManager(area, settings, window.get()))
    {
        window->setCentralWidget(area);
        window->resize(size);
        window->show();
    }

    std::unique_ptr<QMainWindow> window;
    QMdiArea *area;
    DocumentManager *documents; // owned by the window
};
