#include "printing/print_preview_rules.h"

#include "printing/document_texts.h"

#include <cmath>
#include <cstdio>

namespace brevant {

int HighestDocument(int edition) {
    return (edition == 1 || edition == 2) ? ProgrammingCertificate : FactoryRecord;
}

void PreviewPages::ResetPrintTypes() {
    m_types = {-1, 0, 0, 0, 0, 0};
}

void PreviewPages::SelectPrintType(int documentType) {
    if (documentType < WarrantyAndLabels || documentType > FactoryRecord)
        return;
    m_types[static_cast<std::size_t>(documentType)] = -1;
    m_types[0] = 0;
}

bool PreviewPages::Selected(int documentType) const {
    return documentType >= WarrantyAndLabels && documentType <= FactoryRecord &&
           m_types[static_cast<std::size_t>(documentType)] != 0;
}

int PreviewPages::DocumentOfPage(int page, int highest) const {
    // Element 0 counts while nothing is chosen, so an empty list ends on document 0 at page 1.
    int count = 0;
    for (int t = 0; t <= highest && t <= FactoryRecord; ++t) {
        if (m_types[static_cast<std::size_t>(t)] != 0)
            ++count;
        if (count == page && page > 0)
            return t;
    }
    return 0;
}

ZoomChange ZoomIn(double zoom) {
    if (zoom < kZoomMinimum)
        return {kZoomMinimum, false};
    if (zoom + kZoomStep > kZoomMaximum)
        return {zoom, true};
    return {zoom + kZoomStep, false};
}

ZoomChange ZoomOut(double zoom) {
    if (zoom - kZoomStep >= kZoomMinimum)
        return {zoom - kZoomStep, false};
    return {zoom, true};
}

double FullPageZoom(double windowWidth, double windowHeight, double pageWidth, double pageHeight) {
    if (pageWidth >= pageHeight)
        return windowWidth / (pageWidth + 2 * kPaperMarginTwips) * 100;
    return windowHeight / (pageHeight + 2 * kPaperMarginTwips) * 100;
}

std::string ZoomText(double zoom) {
    // One decimal, halves rounded away from zero, no thousands separator.
    const double tenths = std::floor(std::fabs(zoom) * 10 + 0.5) / 10;
    char text[48];
    std::snprintf(text, sizeof text, "%s%.1f%%", zoom < 0 && tenths > 0 ? "-" : "", tenths);
    return text;
}

std::string PageText(int page) {
    return page == 0 ? std::string() : "Page " + std::to_string(page);
}

std::string ActivityText(bool printing, int documentType, int copy) {
    std::string text = printing ? "Printing " : "Previewing ";
    text += DocumentName(documentType);
    if (copy != 0)
        text += ", Copy " + std::to_string(copy);
    return text + " ";
}

std::string PaperPanelText(bool printerAvailable, const std::string& paperName) {
    return printerAvailable ? "Page Size : " + paperName : std::string();
}

std::string ProgressDocumentText(int documentType, int copy) {
    switch (documentType) {
    case WarrantyAndLabels:
        return "Warranty and Labels";
    case RegistrationForm:
        return "Owner Registration Form Copy #" + (copy == 0 ? std::string() : std::to_string(copy));
    case DealerRegistrationForm:
        return "Dealer Registration Form";
    case ProgrammingCertificate:
        return "Programming Certificate";
    case FactoryRecord:
        return "Factory Programming Record";
    default:
        return {};
    }
}

} // namespace brevant
