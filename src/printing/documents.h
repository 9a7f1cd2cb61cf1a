#pragma once
// The five documents. Each is drawn by one procedure onto a PrintTarget, the same way for the
// printer, the preview and files; none of them starts or ends a page.

#include "printing/document_texts.h"
#include "printing/page_model.h"

namespace brevant {

// Draws document 1-5 (any other number draws nothing): clears a preview target, sets the
// default font and calls the document's procedure. bar may be null.
void PrintDocument(int documentType, double zoom, PrintTarget& target, PrintProgressBar* bar, const DocumentData& data);

void PrintWarrantyAndLabels(PrintTarget& target, double zoom, PrintProgressBar* bar, const DocumentData& data);
void PrintRegistrationForm(PrintTarget& target, double zoom, PrintProgressBar* bar, const DocumentData& data);
void PrintDealerRegistrationForm(PrintTarget& target, double zoom, PrintProgressBar* bar, const DocumentData& data);
void PrintProgrammingCertificate(PrintTarget& target, double zoom, PrintProgressBar* bar, const DocumentData& data);
void PrintFactoryRecord(PrintTarget& target, double zoom, PrintProgressBar* bar, const DocumentData& data);

// Registration contact and brand address blocks, fitted into their boxes.
void PrintContactAddress(PrintTarget& target, double zoom, double x1, double y1, double x2, double y2,
                         const DocumentData& data, int contactMid, bool framed);
void PrintContactTelephone(PrintTarget& target, double zoom, double x1, double y1, double x2, double y2,
                           const DocumentData& data, int contactMid, bool framed);
void PrintContactFacsimile(PrintTarget& target, double zoom, double x1, double y1, double x2, double y2,
                           const DocumentData& data, int contactMid, bool framed);
void PrintBrandAddress(PrintTarget& target, double zoom, double x1, double y1, double x2, double y2,
                       const DocumentData& data, bool framed);
void PrintBrandTelephone(PrintTarget& target, double zoom, double x1, double y1, double x2, double y2,
                         const DocumentData& data, bool framed);
void PrintBrandFacsimile(PrintTarget& target, double zoom, double x1, double y1, double x2, double y2,
                         const DocumentData& data, bool framed);

} // namespace brevant
