#pragma once
// What stands in for the registry reads on a desktop without a registry: the display's colour
// depth as the display system reports it, and the PDF reader as the desktop's default
// application for application/pdf (the freedesktop.org MIME-application associations and
// desktop entries). Everything here only reads files; nothing is started.

#include <string>
#include <vector>

namespace brevant {

// The colour depth as a 16-bit number: the depth the display reports, 0 when it reported
// nothing usable (0 or less, or beyond the 16-bit range).
int GetColourDepth(long reportedDepth);
// Picture 1 to 4 of an image list for a colour depth: 24 and above 1, 16-23 2, 8-15 3,
// below 8 (including an unknown depth, 0) 4.
int PictureForColourDepth(int depth);

// The folders the freedesktop.org base-directory rules search, in their order of precedence.
struct XdgEnvironment {
    std::string configHome;              // $XDG_CONFIG_HOME or ~/.config
    std::vector<std::string> configDirs; // $XDG_CONFIG_DIRS or /etc/xdg
    std::string dataHome;                // $XDG_DATA_HOME or ~/.local/share
    std::vector<std::string> dataDirs;   // $XDG_DATA_DIRS or /usr/local/share:/usr/share
    std::vector<std::string> desktops;   // $XDG_CURRENT_DESKTOP, lower case
    std::vector<std::string> searchPath; // $PATH
};
XdgEnvironment XdgEnvironmentFromProcess();

struct PdfReader {
    std::string desktopId;         // for example "org.gnome.Evince.desktop"
    std::string desktopFile;       // the desktop entry's path
    std::string ReaderPath;        // the program, found on the search path
    std::vector<std::string> exec; // the entry's Exec line split into arguments, field codes kept
    std::string name;              // the entry's Name (for %c)
    std::string icon;              // the entry's Icon (for %i)
};

// 0 when a PDF reader is registered (reader filled), 1 when none is: no association, or
// none whose desktop entry exists, is not hidden and names a program that can be found.
// The user's default comes first, then the other associations, then the installed
// applications that declare application/pdf.
int FindPdfReader(const XdgEnvironment& environment, PdfReader& reader);

// The argument list that opens file in the reader (argument 0 is ReaderPath). The file is
// always one argument of its own; no command line is built and no shell is involved.
std::vector<std::string> PdfReaderArguments(const PdfReader& reader, const std::string& file);

// Splits a desktop entry's Exec value into arguments by the desktop entry format's quoting
// rules. False for a value that breaks them (an unterminated quote).
bool SplitExecLine(const std::string& exec, std::vector<std::string>& arguments);

} // namespace brevant
