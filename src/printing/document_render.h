#pragma once
// Documents drawn to files and images: a PDF page has no unprintable margin, so the layout is
// mapped onto the whole sheet (a text placed at x, y cm stands x cm from the left edge and y cm
// from the top).

#include "printing/document_texts.h"

#include <QImage>
#include <QSizeF>
#include <QString>

namespace brevant {

enum class PaperKind { A4, Letter };

// Sheet size in centimetres.
QSizeF PaperSizeCm(PaperKind paper);

// Device resolution of PDF files: line widths are device pixels, as on a 600-dpi printer.
inline constexpr int kPdfResolution = 600;

// Writes the document as a one-page PDF file. Returns false, with a reason in error, when the
// file cannot be written.
bool RenderDocumentToPdf(int documentType, const DocumentData& data, PaperKind paper, const QString& path,
                         QString* error = nullptr);

// The document on a white image of the whole sheet at the given resolution.
QImage RenderDocumentToImage(int documentType, const DocumentData& data, PaperKind paper, double dpi);

} // namespace brevant
