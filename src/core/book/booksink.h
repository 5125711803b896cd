#pragma once

#include <QString>

class BookTable;
struct BookParagraph;

// Receives the wiring book block by block, in document order, while it
// is built: a writer turns each block into its output at once, so that no
// writer ever holds more than the block in hand.
class BookSink
{
public:
    virtual ~BookSink() = default;

    virtual void paragraph(const BookParagraph &paragraph) = 0;
    virtual void table(const BookTable &table) = 0;
    // The document's last paragraph; nothing follows it.
    virtual void finish(const BookParagraph &last) = 0;
};

// A sink that is a file: opened before the first block, committed after
// the last. Until commit() the target path stays as it was; an output
// dropped without commit() leaves it so.
class BookOutput : public BookSink
{
public:
    // On failure *error names the file.
    virtual bool open(QString *error) = 0;
    // False once a write has failed; the run may stop early, commit()
    // then reports why.
    virtual bool healthy() const = 0;
    virtual bool commit(QString *error) = 0;
};
