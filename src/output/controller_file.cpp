/*
 * Writes the controller file: performance and port lines, ModBus registers, NTP, FTP, the bus
 * interface with its serial block, location, timeout and mail, then one record per object, while
 * the console shows the ports and the object usage. Each setting comes by position from a
 * Configuration list and is paired with the tag at the same position in its tag table, so list and
 * table must keep one order. Some entries are checked only after their line is written, and a
 * refused entry becomes an application error. WriteWebServerLines adds the web-server records to
 * an open stream on its own.
 */
#include "output/controller_file.h"

#include <algorithm>
#include <iomanip>
#include <iterator>
#include <iostream>
#include <sstream>

#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/value_range.h"
#include "output/record_formatter.h"
#include "output/table_text.h"
#include "output/usage_statistics.h"
#include "output/writers.h"
#include "program/configuration.h"
#include "program/options.h"

namespace {

// A [Ports] entry: its tag in the file and the console label that announces it.
struct SPortSetting {
  const char* tag;
  const char* label;
};

// Entry i pairs with Configuration.ports[i]; the file writer and the console print both walk this
// order.
const SPortSetting PortSettings[] = {
    {"UPR:", " Setze UDP Eingangsport auf: "},
    {"UPT:", " Setze UDP Ausgangssport auf: "},
    {"TCS:", " Setze TCP Port auf: "},
    {"MOS:", " Setze ModBusTCP Port auf: "},
};
// Labels are padded to this width so that the port numbers line up.
constexpr std::size_t PortLabelWidth = 33;

// The first three [Performance] entries; the fourth is the right-aligned "PRR:".
const std::vector<std::string> PerformanceTags = {"BRK:", "RFM:", "RFR:"};
// The rate is the fourth performance entry, right-aligned in five columns: "42" is written as
// "PRR:   42".
constexpr std::size_t PerformanceRateEntry = 3;
constexpr int PerformanceRateWidth = 5;

// One ModBus TCP register takes eight entries; the address tag stands twice.
const std::vector<std::string> ModBusTags = {"MBD:", "MBS:", "MBF:", "MBA:", "MBK:", "MBA:", "MBT:", "MBL:"};
// Six FTP entries; positions 4 and 5 are range-checked through FtpRanges after all six are
// written.
const std::vector<std::string> FtpTags = {"FSR:", "FNM:", "FPW:", "FDR:", "FTO:", "FTL:"};
// Five mail entries; a non-empty mail list shorter than that makes at() throw std::out_of_range.
const std::vector<std::string> MailTags = {"ADR:", "MSR:", "MNM:", "MPW:", "MTS:"};

// An FTP entry the controller takes only within a range, and the error that refuses it.
struct SFtpRange {
  std::size_t entry;
  SValueRange range;
  int error;
  const char* message;
};

// Bounds are held as text and compared as unsigned long long, so a timeout of 30 falls below 60
// and is refused.
const SFtpRange FtpRanges[] = {
    {4, {"60", "86400"}, FtpTimeoutError, "FTP Parameter Timeout ungültig: "},
    {5, {"3000", "30000"}, FtpTelegramsError, "FTP Parameter Telegrams ungültig: "},
};

// An [RS232] entry: its tag, the texts the controller accepts and the error otherwise.
struct SSerialSetting {
  const char* tag;
  std::vector<std::string> accepted;
  int error;
  const char* message;
};

const std::vector<SSerialSetting>& SerialSettings() {
  // Built on the first call and kept; setting i is checked against Configuration.rs232[i], so five
  // entries are needed.
  static const std::vector<SSerialSetting> settings = {
      {"BPS:",
       {"0", "50", "75", "110", "134", "150", "200", "300", "600", "1200", "1800", "2400", "4800", "9600", "19200",
        "38400", "57600", "115200", "230400"},
       BaudRateError,
       "Baudrate der RS232 Konfiguration ungültig"},
      {"DTB:", {"5", "6", "7", "8"}, DataBitsError, "Datenbits der RS232 Konfiguration ungültig"},
      {"STB:", {"1", "2"}, StopBitsError, "Stopbits der RS232 Konfiguration ungültig"},
      // The parity codes the controller is known to take.
      {"PAR:", {"0", "1"}, ParityError, "Parität der RS232 Konfiguration ungültig"},
      {"FLC:", {"0", "1", "2"}, FlowControlError, "RTS/CTS Steuerung der RS232 Konfiguration ungültig"},
  };
  return settings;
}

void WriteLine(std::ostream& stream, const std::string& line) { stream << line << LineEnd; }

// Writes list entry first + i behind tags[i] for every tag.
void WriteTaggedEntries(std::ostream& stream, const std::vector<std::string>& tags,
                        const std::vector<std::string>& list, std::size_t first) {
  // The list needs first + tags.size() entries or at() throws; with first 8 and the eight ModBus
  // tags that is 16 entries.
  for (std::size_t i = 0; i < tags.size(); ++i) WriteLine(stream, tags[i] + list.at(first + i));
}

[[noreturn]] void RefuseEntry(int error, const char* message, const std::string& entry) {
  // The message is translated and the raw entry is shown between > and <.
  ApplicationError(error, TranslateTypes(message) + ": >" + entry + "<");
}

void WritePerformanceAndPorts(std::ostream& stream) {
  // LOG:1 is written only when LAN logging is on.
  if (Options.lanLogging) WriteLine(stream, "LOG:1");
  WriteTaggedEntries(stream, PerformanceTags, Configuration.performance, 0);
  std::ostringstream rate;
  rate << "PRR:" << std::setw(PerformanceRateWidth) << Configuration.performance.at(PerformanceRateEntry);
  WriteLine(stream, rate.str());
  WriteLine(stream, "XWS:1");
  for (std::size_t i = 0; i < std::size(PortSettings); ++i)
    WriteLine(stream, PortSettings[i].tag + Configuration.ports.at(i));
}

void PrintPorts() {
  // Console only; the same ports were already written to the file by WritePerformanceAndPorts.
  std::cout << LineEnd;
  for (std::size_t i = 0; i < std::size(PortSettings); ++i) {
    std::cout << PadText(TranslateGeneral(PortSettings[i].label), PortLabelWidth, true) << Configuration.ports.at(i)
              << LineEnd;
  }
}

void WriteModBus(std::ostream& stream) {
  const std::vector<std::string>& entries = Configuration.modBusTcp;
  if (!entries.empty()) std::cout << " " << TranslateOutput("Schreibe ModBus Konfiguration") << LineEnd;
  std::size_t first = 0;
  // Only whole groups of eight are written: with 17 entries the groups start at 0 and 8, first
  // ends at 16, and the one entry left over is an internal error.
  for (; first + ModBusTags.size() <= entries.size(); first += ModBusTags.size())
    WriteTaggedEntries(stream, ModBusTags, entries, first);
  if (first != entries.size()) InternalError(ModBusCountError);
}

void WriteNtp(std::ostream& stream) {
  if (Configuration.ntp.empty()) return;
  const std::string& sync = Configuration.ntp.front();
  // Only the first NTP entry is used, and only 0 or 1 pass.
  if (sync != "0" && sync != "1") RefuseEntry(NtpError, "Sync NTP Konfiguration ungültig", sync);
  WriteLine(stream, "SNC:" + sync);
}

// The range of an FTP entry; a text that is no number passes unchecked.
void CheckFtpEntry(const SFtpRange& check) {
  try {
    CheckValueRange<unsigned long long>(Configuration.ftp.at(check.entry), check.range);
  } catch (const NMeldungen::CRuntimeError& error) {
    // The range error is reported under the FTP entry's own error number and message.
    ApplicationError(check.error, TranslateTypes(check.message) + error.message);
  }
}

void WriteFtp(std::ostream& stream) {
  if (Configuration.ftp.empty()) return;
  WriteTaggedEntries(stream, FtpTags, Configuration.ftp, 0);
  // The checks come after the lines, so a refused value is already in the stream.
  for (const SFtpRange& check : FtpRanges) CheckFtpEntry(check);
}

std::string WithoutBlanks(std::string text) {
  // Spaces, tabs and carriage returns are dropped, so " 9600\r" matches the accepted "9600".
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; }),
             text.end());
  return text;
}

// The serial port serves the bus interface at an address; each value is written
// and then checked.
void WriteSerialBlock(std::ostream& stream) {
  if (Configuration.rs232.empty()) return;
  stream << LineEnd;
  const std::vector<SSerialSetting>& settings = SerialSettings();
  for (std::size_t i = 0; i < settings.size(); ++i) {
    const std::string entry = WithoutBlanks(Configuration.rs232.at(i));
    // The line is written before its value is checked, as with the FTP entries.
    WriteLine(stream, settings[i].tag + entry);
    const std::vector<std::string>& accepted = settings[i].accepted;
    if (std::find(accepted.begin(), accepted.end(), entry) == accepted.end())
      RefuseEntry(settings[i].error, settings[i].message, entry);
  }
  stream << LineEnd;
}

void WriteInterface(std::ostream& stream) {
  const std::string& interface = Options.busInterface;
  // No interface gives IFT:0x00 and "GM" gives IFT:0x02; any other text follows "IFT:0x01:" and is
  // the only case that writes the serial block.
  if (interface.empty()) {
    WriteLine(stream, "IFT:0x00");
  } else if (interface == "GM") {
    WriteLine(stream, "IFT:0x02");
  } else {
    WriteLine(stream, "IFT:0x01:" + interface);
    WriteSerialBlock(stream);
  }
}

void WriteLocationAndMail(std::ostream& stream) {
  std::ostringstream location;
  location << "LNG:" << Configuration.longitude << LineEnd << "LAT:" << Configuration.latitude << LineEnd;
  stream << location.str();
  WriteLine(stream, "TTO:" + std::to_string(Options.busTimeout));
  // The mail lines are left out when no mail entry exists.
  if (!Configuration.mailConf.empty()) WriteTaggedEntries(stream, MailTags, Configuration.mailConf, 0);
}

void WriteObjectRecords(const ObjectTable& objects, std::ostream& stream) {
  // Too many objects are refused before any record is written.
  if (objects.size() > static_cast<std::size_t>(Options.maxObjects)) RefuseTooManyObjects();
  // Each record follows an empty line.
  const std::string recordStart = LineEnd + LineEnd + "OBJ:0x";
  STableText text;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const int index = static_cast<int>(i);
    Append(text, recordStart);
    // The object's position as four hex digits: object 18 gives OBJ:0x0012.
    AppendHex(text, static_cast<unsigned>(index), 4);
    AppendObjectRecord(text, objects[i], ProgramRecord, index, nullptr, nullptr);
    CountObjectUsage(objects[i]);
    WriteFullTableText(stream, text);
  }
  Append(text, LineEnd);
  WriteTableText(stream, text);
}

void PrintUsage(const ObjectTable& objects) {
  // A zero limit gives 0 instead of dividing by zero; three significant digits in five columns
  // turn 1000 of 3000 objects into " 33.3".
  const double percent = Options.maxObjects > 0 ? objects.size() * 100.0 / Options.maxObjects : 0.0;
  std::ostringstream share;
  share << std::setw(5) << std::setprecision(3) << percent;
  std::cout << BuildUsageStatistics() << LineEnd << " " << TranslateTypes("Genutzte Objekte Vanto ") << share.str()
            << " %.";
}

}  // namespace

void WriteWebServerLines(const std::vector<std::string>& webRecords, std::ostream& stream) {
  RequireOpenStream(stream);
  // Without records nothing is written, not even the framing empty lines, and FinishOutputFile is
  // not called.
  if (webRecords.empty()) return;
  stream << LineEnd;
  for (const std::string& record : webRecords) WriteLine(stream, record);
  stream << LineEnd;
  FinishOutputFile(stream);
}

void WriteControllerFile(const ObjectTable& objects, std::ostream& stream) {
  // The sections follow in this fixed order; PrintPorts writes only to the console, between the
  // port lines and the ModBus lines.
  RequireOpenStream(stream);
  WritePerformanceAndPorts(stream);
  PrintPorts();
  WriteModBus(stream);
  WriteLine(stream, "# ");
  WriteNtp(stream);
  WriteFtp(stream);
  WriteInterface(stream);
  WriteLocationAndMail(stream);
  WriteObjectRecords(objects, stream);
  PrintUsage(objects);
  FinishOutputFile(stream);
}
