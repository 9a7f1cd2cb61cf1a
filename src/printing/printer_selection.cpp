#include "printing/printer_selection.h"

#include "printing/paper_names.h"
#include "printing/printer_reports.h"

#include <algorithm>
#include <cctype>

namespace brevant {

PrinterChoice& ThePrinterChoice() {
    static PrinterChoice choice;
    return choice;
}

std::string DefaultPrinterDescription(PrinterPlatform& platform) {
    const PrinterList& list = platform.Installed(true);
    if (list.defaultIndex < 0)
        return kNoPrinterDescription;
    const InstalledPrinter& p = list.printers[static_cast<std::size_t>(list.defaultIndex)];
    return JoinPrinterDescription(p.device, p.driver, p.port);
}

int FindPrinter(const std::string& description, PrinterPlatform& platform) {
    if (IsNoPrinter(description))
        return -1;
    return FindPrinterIndex(platform.Installed(true).Identities(), description);
}

bool SelectPrinter(const std::string& description, PrinterChoice& choice, WrappedPrinter& printer) {
    if (IsNoPrinter(description)) {
        choice.SelectedPrinter = kNoPrinterDescription;
        return false;
    }
    PrinterPlatform& platform = printer.Platform();
    const int index = FindPrinter(description, platform);
    if (index < 0)
        return false;
    const std::string device = platform.Installed().printers[static_cast<std::size_t>(index)].device;
    if (!platform.MakeCurrent(device))
        return false;
    choice.SelectedPrinter = description;
    printer.SetColorMode(1);
    printer.SetPrintQuality(-4);
    return true;
}

namespace {
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

void ChoosePrinterAtStartup(const StartupPrinterSettings& settings, PrinterChoice& choice, WrappedPrinter& printer) {
    PrinterPlatform& platform = printer.Platform();
    choice.PrintersFitted = !platform.Installed(true).printers.empty();
    choice.RegistrationCopies = settings.printCards;
    printer.SetTrackDefault(false);
    choice.UseDefaultPrinter = false;
    choice.SelectedPrinter = kNoPrinterDescription;
    choice.SystemDefaultPrinter = DefaultPrinterDescription(platform);

    if (!settings.windowsDefaultPrinter.empty()) {
        choice.UseDefaultPrinter = EqualsIgnoringCase(settings.windowsDefaultPrinter, "True");
        printer.SetTrackDefault(choice.UseDefaultPrinter);
    }
    // An empty "Printer" selects nothing and leaves the platform's printer as it is.
    if (settings.printer.empty())
        return;
    choice.SelectedPrinter = settings.printer;

    if (choice.SelectedPrinter == kNoPrinterDescription) {
        choice.UseDefaultPrinter = true;
        printer.SetTrackDefault(true);
        if (choice.PrintersFitted) {
            if (!SelectPrinter(choice.SystemDefaultPrinter, choice, printer)) {
                ReportDefaultPrinterError();
                choice.SelectedPrinter = kNoPrinterDescription;
            }
        } else {
            ReportNoPrinters();
        }
        return;
    }
    if (!choice.PrintersFitted)
        return;
    if (choice.UseDefaultPrinter) {
        if (!SelectPrinter(choice.SystemDefaultPrinter, choice, printer)) {
            ReportDefaultPrinterError();
            choice.SelectedPrinter = kNoPrinterDescription;
        }
    } else if (!SelectPrinter(choice.SelectedPrinter, choice, printer)) {
        ReportPrinterAccessError(choice.SelectedPrinter);
        choice.SelectedPrinter = kNoPrinterDescription;
    }
}

std::string PaperSizeName(int code, WrappedPrinter& printer) {
    return PaperSizeNameOf(code, [&printer](int& width, int& height) {
        width = printer.Width();
        height = printer.Height();
    });
}

} // namespace brevant
