#pragma once
// Which installed printer the program prints on: the printer globals, finding and selecting a
// printer by its description, the choice made once at start-up, and paper names.

#include "printing/printer_description.h"
#include "printing/wrapped_printer.h"

#include <cstdint>
#include <string>

namespace brevant {

struct PrinterChoice {
    std::string SelectedPrinter = kNoPrinterDescription; // stored under "Printer"
    std::string SystemDefaultPrinter = kNoPrinterDescription;
    bool UseDefaultPrinter = false; // "WindowsDefaultPrinter"
    bool PrintersFitted = false;
    std::int16_t RegistrationCopies = 3; // "PrintCards"
};

// The program's printer globals.
PrinterChoice& ThePrinterChoice();

// The service's default printer as a description; "<none>" when it has none.
std::string DefaultPrinterDescription(PrinterPlatform& platform = ThePrinterPlatform());

// Index of the installed printer the description names (three passes), or -1.
int FindPrinter(const std::string& description, PrinterPlatform& platform = ThePrinterPlatform());

// Makes the printer the description names current, monochrome and high quality, and stores
// the description in SelectedPrinter. "<none>" or an empty text sets SelectedPrinter to
// "<none>"; a printer that is not found leaves everything as it was. True on success.
bool SelectPrinter(const std::string& description, PrinterChoice& choice = ThePrinterChoice(),
                   WrappedPrinter& printer = ThePrinter());

// The configuration values the start-up choice reads, as read ("Options" section), with the
// defaults of missing keys: "PrintCards" 3, "WindowsDefaultPrinter" "True", "Printer" "<none>".
struct StartupPrinterSettings {
    std::int16_t printCards = 3;
    std::string windowsDefaultPrinter = "True";
    std::string printer = kNoPrinterDescription;
};

// The printer choice of start-up, with its reports through the operator seam.
void ChoosePrinterAtStartup(const StartupPrinterSettings& settings, PrinterChoice& choice = ThePrinterChoice(),
                            WrappedPrinter& printer = ThePrinter());

// The display name of a paper code; the sheet's size comes from the printer only for codes
// without a fixed name.
std::string PaperSizeName(int code, WrappedPrinter& printer = ThePrinter());

} // namespace brevant
