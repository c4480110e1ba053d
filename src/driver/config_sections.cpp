/*
 * Reads the controller sections [MailConf], [RS232], [FTP], [NTP], [Performance], [Ports] and
 * [Location] into the global Configuration. Each reader takes the non-ignored lines of its section
 * through GetSectionEntries, checks their count and, for numeric sections, their values, and
 * reports a fault through ApplicationError with its own number and the entry concerned. Integer
 * entries pass CheckValueRange<int> and then a plain digit test; floating-point entries pass a
 * Spirit real parser that also refuses non-finite results.
 */
#include "driver/config_sections.h"

#include <cmath>

#include <boost/spirit/include/classic_assign_actor.hpp>
#include <boost/spirit/include/classic_core.hpp>

#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/value_range.h"
#include "language/language_tables.h"
#include "program/configuration.h"
#include "program/options.h"
#include "program/sections.h"

namespace {

using ConfigurationList = std::vector<std::string> SProgramConfiguration::*;

// A section that must hold an exact number of entries, taken as they stand.
struct SCountedSection {
  // Index into SectionNames() of the section to read.
  ESectionIndex section;
  // Member of Configuration that receives the entries.
  ConfigurationList list;
  // Exact entry count; any other count is reported.
  std::size_t required;
  // Number given to ApplicationError on a wrong count.
  int error;
  // Untranslated; TranslateGeneral renders it only when the count is wrong.
  const char* message;
};

// [MailConf] and [RS232] need five entries, [FTP] six, [NTP] exactly one.
const SCountedSection MailConfSection = {SectionMailConf, &SProgramConfiguration::mailConf, 5, 47,
                                         "\n  Sektion [MailConf] hat zu wenig oder zu viele Einträge"};
const SCountedSection Rs232Section = {SectionRs232, &SProgramConfiguration::rs232, 5, 66,
                                      "\n  Sektion [RS232] hat zu wenig oder zu viele Einträge"};
const SCountedSection FtpSection = {SectionFtp, &SProgramConfiguration::ftp, 6, 78,
                                    "\n  Sektion [FTP] hat zu wenig oder zu viele Einträge"};
const SCountedSection NtpSection = {SectionNtp, &SProgramConfiguration::ntp, 1, 91,
                                    "\n  Sektion [NTP] hat zu wenig oder zu viele Einträge"};

// Ranges of the [Performance] entries by position: BRK, RFM, RFR, PRR.
const SValueRange PerformanceRanges[] = {{"1", "250"}, {"20", "4000"}, {"1", "30"}, {"32000", "500000"}};
// Only the first four entries are range-checked; a fifth is a count error.
constexpr std::size_t CheckedPerformanceEntries = 4;
constexpr std::size_t MinPerformanceEntries = 3;
// The controller takes it as the fourth value when only three are given.
const char* const PerformanceTail = "95000";

// [Ports] fills at most these four slots of Configuration.ports.
constexpr std::size_t PortEntries = 4;

int ReadCountedSection(const SCountedSection& counted) {
  // The pointer to member picks the list, so all four counted sections share this routine.
  std::vector<std::string>& list = Configuration.*counted.list;
  // A missing section and a read one both return 1; only a wrong count reaches ApplicationError.
  if (!GetSectionEntries(SectionNames()[counted.section], list)) return 1;
  if (list.size() != counted.required) ApplicationError(counted.error, TranslateGeneral(counted.message));
  return 1;
}

// An optional sign and decimal digits, nothing else.
bool IsIntegerText(const std::string& text) {
  // `start` skips one sign and size() > start demands a digit: "-12" passes, while "+", "", "1.5"
  // and " 7" fail.
  const std::size_t start = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  return text.size() > start && text.find_first_not_of("0123456789", start) == std::string::npos;
}

// The range check of an integer entry. Whatever is no integer at all would reach the
// controller file as it stands, so it is refused like a value above the range.
void CheckIntegerEntry(const std::string& entry, const SValueRange& range) {
  // For a non-number CheckValueRange only notes it and returns, so "abc" is caught by the digit
  // test below.
  CheckValueRange<int>(entry, range);
  if (!IsIntegerText(entry)) {
    throw NMeldungen::CRuntimeError(
        TranslateTypes("Vorgabewert zu groß für gegebenen Datentyp") + " [" + range.min + ":" + range.max + "]",
        ValueTooLargeError);
  }
}

// Checks one entry; a failure ends the run with the check's number, naming the entry.
void CheckSectionEntry(const std::string& entry, const SValueRange& range, const char* sectionText) {
  try {
    CheckIntegerEntry(entry, range);
  } catch (const NMeldungen::CRuntimeError& error) {
    // The message is the translated section prefix, the check's message with its " [min:max]",
    // then the entry framed as ">300<".
    ApplicationError(error.id, TranslateGeneral(sectionText) + error.message + ": >" + entry + "<");
  }
}

}  // namespace

// A number too large for a double would reach the controller file as "inf".
bool ParseRealNumber(const std::string& text, double& value) {
  namespace classic = boost::spirit::classic;
  // `full` demands that real_p consumed every character, so "1.5x" or "1.5 " fails.
  return classic::parse(text.c_str(), classic::real_p[classic::assign_a(value)]).full && std::isfinite(value);
}

bool GetSectionEntries(const std::string& sectionName, std::vector<std::string>& entries) {
  std::vector<std::string> lines;
  if (!GetPartLines(sectionName, lines)) return false;
  for (const std::string& line : lines)
    if (!IsIgnoredLine(line)) entries.push_back(line);
  return true;
}

int ReadMailConfSection() { return ReadCountedSection(MailConfSection); }
int ReadRs232Section() { return ReadCountedSection(Rs232Section); }
int ReadFtpSection() { return ReadCountedSection(FtpSection); }
int ReadNtpSection() { return ReadCountedSection(NtpSection); }

int ReadPerformanceSection() {
  std::vector<std::string> entries;
  if (!GetSectionEntries(SectionNames()[SectionPerformance], entries)) return 1;
  // Cleared first, so the list holds exactly this read's entries and the tail appended below.
  Configuration.performance.clear();
  for (const std::string& entry : entries) {
    Configuration.performance.push_back(entry);
    const std::size_t position = Configuration.performance.size() - 1;
    // Checked by position: a second entry of "10" lies below its range of 20 to 4000 and is
    // reported with id 17.
    if (position < CheckedPerformanceEntries)
      CheckSectionEntry(entry, PerformanceRanges[position], " Sektion [Performance]: ");
  }
  if (Configuration.performance.size() < MinPerformanceEntries || Configuration.performance.size() > CheckedPerformanceEntries)
    ApplicationError(PerformanceEntriesError,
                     TranslateGeneral("\n  Sektion [Performance] hat zu wenig oder zu viele Einträge"));
  // Appended after the count check: three entries become four, four become five.
  Configuration.performance.push_back(PerformanceTail);
  return 1;
}

int ReadPortsSection() {
  std::vector<std::string> entries;
  if (!GetSectionEntries(SectionNames()[SectionPorts], entries)) return 1;
  // at() throws std::out_of_range when the type table holds no "u16".
  const SValueRange portRange = TypeRanges().at("u16");
  // Grown to four slots but never shrunk; slots without an entry keep what they held.
  if (Configuration.ports.size() < PortEntries) Configuration.ports.resize(PortEntries);
  for (std::size_t position = 0; position < entries.size(); ++position) {
    if (position < PortEntries) Configuration.ports[position] = entries[position];
    // Every entry is checked, those past the fourth too, before the count error below.
    CheckSectionEntry(entries[position], portRange, " Sektion [Ports]: ");
  }
  if (entries.size() > PortEntries)
    ApplicationError(PortsEntriesError, TranslateGeneral("\n  Sektion [Ports] hat zu viele Einträge"));
  return 1;
}

int ReadLocationSection() {
  const std::string context = " in [" + SectionNames()[SectionLocation] + "]";
  std::vector<std::string> entries;
  // A missing section gives 0.
  if (!GetSectionEntries(SectionNames()[SectionLocation], entries)) return 0;
  int numbersRead = 0;
  for (const std::string& entry : entries) {
    double value = 0;
    if (!ParseRealNumber(entry, value)) {
      ApplicationError(LocationNumberError,
                       TranslateGeneral("Angabe einer Fliesskommazahl erwartert") + context + "\n in >" + entry + "<");
    }
    // The first number is the longitude, the second the latitude; the return right after it leaves
    // any later entries unparsed.
    if (numbersRead == 0) {
      Configuration.longitude = value;
      numbersRead = 1;
    } else {
      Configuration.latitude = value;
      return 1;
    }
  }
  // Exactly one number is an error; an empty section falls through to 0 unreported.
  if (numbersRead == 1)
    ApplicationError(LocationSecondNumberError,
                     TranslateGeneral("Angabe einer weiteren Fliesskommazahl erwartert") + context);
  return 0;
}
