#pragma once
// What the documents print, as values and pure text functions. The drawing side (documents.h)
// reads nothing else: whoever prints fills a DocumentData from the main form, the programming
// record, the country register, the brands file and the contacts file.

#include <ctime>
#include <functional>
#include <string>
#include <utility>

namespace brevant {

// Document numbers of the five papers.
enum DocumentType {
    WarrantyAndLabels = 1,
    RegistrationForm = 2,
    DealerRegistrationForm = 3,
    ProgrammingCertificate = 4,
    FactoryRecord = 5,
};

// Registration contact of a section ("ADDRESS", "TELEPHONE", "FACSIMILE") for a MID, line breaks
// already in place; empty when the contacts file has none.
using RegistrationContactLookup = std::function<std::string(const std::string& section, int mid)>;

struct DocumentData {
    // Encoder output, read through the family dispatch.
    std::string beaconId;            // GetBeaconId: 15 hex digits
    std::string messageHex;          // GetMessageHex: byte pairs each followed by a blank
    int protocolCode = 0;            // GetProtocolCode
    std::string protocolDescription; // GetProtocolDescription
    int beaconFamily = 0;            // GetBeaconFamily: 1 Petrel, 2 Fulmar, 0 none

    // Programming record and main form.
    std::string programmingNumber; // CurrentProgrammingNumber (Coding)
    int flagMid = -1;              // MID of the flag selected on the main form, -1 for none
    int registerMid = -1;          // ResolveRegisterEntry of that flag, -1 for none
    std::string registerShortName; // ShortName of the register entry registerMid
    int brand = -1;                // GetIntegerBrand
    std::string brandEntry;        // GetBrandName(brand) without spacing: "name|model"
    std::string brandAddress;      // GetBrandAddress, GetBrandTelephone, GetBrandFacsimile
    std::string brandTelephone;
    std::string brandFacsimile;
    int mounting = -1;          // GetIntegerMounting
    int protocolSelection = -1; // GetIntegerProtocol: 0 C/S serial, 1 MMSI, 2 call sign
    std::string serial1;        // the two serial-number fields
    std::string serial2;
    std::string vesselName;
    std::string shipEpirbNumber; // the vessel's beacon number field, "1" to "36"
    std::string batteryMonth;    // as listed on the main form: "Jan" ... "Sept" ... "Dec"
    std::string batteryYear;

    // Run values.
    int programmingResult = 0; // 0 none, 1 PASS, 2 FAIL
    int programCount = 1;
    std::time_t printedAt = 0; // time shown on the factory record; 0 means now

    RegistrationContactLookup registrationContact;
};

// ----- Text functions -------------------------------------------------------------------------

std::string RemoveSpaces(const std::string& text);
// Characters from 1-based position start to end, both included.
std::string MidRange(const std::string& text, int start, int end);

// Brand name and model of a brands-file entry "name|model"; empty entry for no brand.
std::string BrandName(const std::string& entry);
std::string BrandModel(const std::string& entry);

std::string MountingCategoryText(int mounting);

// The register entry the documents print for a flag: the flag itself when it may carry the
// chosen protocol, else the end of its serial-protocol chain.
int ResolveRegisterEntry(int mid, bool flagValidForProtocol, const std::function<int(int)>& serialProtocolMid);

// The programmed message split into two lines: the first holds n/2 characters rounded to the
// nearest whole number, halves to even.
std::pair<std::string, std::string> SplitInTwoLines(const std::string& text);

// Long caption of the identity protocol selection.
std::string ProtocolCaption(int protocolSelection);
// Word before the coding on the rear label.
std::string RearLabelProtocolWord(int protocolSelection);

// "MID ShortName" of the register entry; empty when no flag is selected.
std::string FlagText(const DocumentData& d);
// The two serial fields joined with separator.
std::string SerialText(const DocumentData& d, const std::string& separator = " - ");
// "Sept, 2031" on the certificate; "SEPT 2031" on the label and the factory record.
std::string BatteryDateListed(const DocumentData& d);
std::string BatteryDateUpper(const DocumentData& d);
// Battery month 1-12 as the main form lists it ("Jan" ... "Sept" ... "Dec"); empty otherwise.
std::string BatteryMonthName(int month);
// Programmed message without blanks.
std::string ProgrammedMessage(const DocumentData& d);

// Number on the factory record: the programming just done, or the next one when unprogrammed.
long long RecordNumber(const DocumentData& d);
// Whether the factory record has the "Ship's EPIRB Number " row for this protocol code.
bool HasShipEpirbRow(int protocolCode);

// Steps the progress bar counts for a document drawn with these values; 0 for no document.
int ProgressTotal(int documentType, const DocumentData& d);
// Caption of a document in the preview's status bar; empty for no document.
std::string DocumentName(int documentType);

} // namespace brevant
