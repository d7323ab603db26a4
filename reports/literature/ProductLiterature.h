// The product literature shipped in the program folder, made at build time:
// the TQ5000 catalog from the drive catalog file (every drive with its
// ratings, dimensions, weight and notes, in tables over as many pages as it
// takes) and the enclosure brochures from their Markdown sources. Both are
// PDF files with real text, so a reader can search and copy them.
#pragma once

#include "DriveCatalog.h"

#include <QString>

#include <optional>

// The catalog as one HTML document (Qt's rich-text subset): a table per
// voltage class, its header repeated on every page, then the footnotes.
QString CatalogHtml(const Inv_Array& catalog);

// Writes `html` (or, with `markdown` set, the Markdown text) to a PDF file of
// Letter pages. Nothing when it was written; otherwise why not.
struct TLiteraturePage {
    QString Title;          // the PDF's title
    bool Landscape = false; // wide tables
    bool Markdown = false;  // `text` is Markdown, not HTML
};
std::optional<QString> WriteLiteraturePdf(const QString& text, const TLiteraturePage& page, const QString& pdfPath);
