#include "driver/entry.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>

#include "codegen/compile_driver.h"
#include "codegen/object_table.h"
#include "codegen/passes.h"
#include "diagnostics/console.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/file_identity.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/pending_files.h"
#include "driver/config_sections.h"
#include "driver/esf_import.h"
#include "driver/initga.h"
#include "driver/modbus.h"
#include "language/compile_context.h"
#include "language/language_tables.h"
#include "language/predefined.h"
#include "output/writers.h"
#include "preprocessor/macro_output.h"
#include "preprocessor/macros.h"
#include "preprocessor/source_reader.h"
#include "program/configuration.h"
#include "program/options.h"
#include "program/sections.h"
#include "web/web_compiler.h"

std::string ClosingNotice;

namespace {

// Header modes of OpenOutputFile.
constexpr int WithHeader = 0;
constexpr int WithoutHeader = 1;

// The containers the stages share; they live as long as the compile sequence runs.
struct SProgram {
  ObjectTable objects;
  LineTable lineTable;  // of the program lines, which the section splitter keeps
  LineLengths lineLengths;
  std::vector<int> addressIndexList;
  std::vector<std::string> webRecords;
  std::string addressTableName;  // set by the import, emptied once the table is rewritten
};

void CompileLines(std::vector<std::string>::const_iterator first, std::vector<std::string>::const_iterator last,
                  ObjectTable& objects) {
  CompileInternalLines(std::vector<std::string>(first, last), objects);
}

// The version line, last of the list, is held back until after the web pages.
void CompilePredefinedLines(ObjectTable& objects) {
  Options.expressionReuse = false;
  if (!PredefinedLines.empty()) CompileLines(PredefinedLines.begin(), PredefinedLines.end() - 1, objects);
}

// The ESF export named by --importESF or [ETS-ESF]; empty when there is none.
std::string EsfExportName() { return Options.esfFile.empty() ? GetEsfFileName() : Options.esfFile; }

// Reads the export into group-address objects, writes the address table as far as it
// is known now and compiles the definition lines the import generated.
void ImportGroupAddresses(SProgram& program, const std::string& esfName) {
  std::vector<std::string> esfLines;
  LineTable esfTable;
  LineLengths esfLengths;
  ReadSourceFile(esfLines, esfName, esfTable, esfLengths, SourceEsfExport);
  ImportEsf(esfLines, program.objects, program.addressIndexList, &esfTable);
  program.addressTableName =
      Options.addressTableFile.empty() ? GetAddressTableFileName() : Options.addressTableFile;
  if (!program.addressTableName.empty()) {
    std::cout << TranslateGeneral(" Gruppenadressen-Import:") << LineEnd;
    WriteAddressTable(program.addressIndexList, program.objects, program.addressTableName);
  }
  CompileInternalLines(ImportedPredefinedLines, program.objects);
}

// The libraries of [MacroLibs] are read only after the address table has been
// written; known as inputs from the start, none of them is replaced by an output.
void RememberMacroLibraries() {
  std::vector<std::string> libraryNames;
  ReadMacroLibsSection(libraryNames);
  for (const std::string& name : libraryNames) RememberInputFile(Options.workDir + name);
}

// Every file the run reads has been read: the outputs held back until now (the
// address table of the import) go in place, unless one of them is such a file.
void PlaceHeldOutputs() {
  std::string failedPath;
  if (!CommitHeldFiles(failedPath)) ExitFileNotCreatable(failedPath);
}

// Loads the macro libraries, then expands every [Macros] part into the code section.
void ExpandMacrosParts(SProgram& program) {
  CompileContext.macroDepth = 0;
  std::vector<std::string> libraryNames;
  ReadMacroLibsSection(libraryNames);
  RunMacroStage(libraryNames);
  // The libraries, with what they include, are the last files the run reads.
  PlaceHeldOutputs();
  SMacrosBlock block;
  while (NextMacrosBlock(block, program.lineTable)) {
    // A header on the last line leaves an empty part without a line of its own.
    if (!block.hasLines) {
      CompileContext.macroLineCount = 0;
      continue;
    }
    std::vector<std::string> expanded;
    ExpandMacroCalls(block, expanded);
    InsertMacroExpansion(expanded, program.lineTable);
    CompileContext.macroLineCount = static_cast<int>(expanded.size());
  }
}

// --ntpsync takes the place of [NTP].
void ReadConfigurationSections() {
  Configuration.ntp = Options.ntp;
  ReadMailConfSection();
  ReadRs232Section();
  ReadPerformanceSection();
  ReadFtpSection();
  ReadPortsSection();
  if (Configuration.ntp.empty()) ReadNtpSection();
}

// Every [WebServer] part, the section first, records block after block.
void CompileWebPages(SProgram& program) {
  int part = -1;
  for (;;) {
    std::vector<std::string> block;
    const int first = NextWebServerBlock(block, part);
    if (first == 0) break;
    CompileWebServerBlock(block, program.webRecords, program.lineTable, program.lineLengths, first);
  }
}

// What is compiled after the web pages moves up behind the imports later.
void CompileLateLines(ObjectTable& objects) {
  LateObjectsBegin = static_cast<int>(objects.size());
  LateObjectsEnd = LateObjectsBegin;
  FlushExpandedFunctions();
  if (!PredefinedLines.empty()) CompileLines(PredefinedLines.end() - 1, PredefinedLines.end(), objects);
}

void RunPasses(ObjectTable& objects) {
  OptimizeObjectTable(objects);
  CheckAllObjects(objects);
  ResolveObjectTypes(objects);
  CheckAllObjects(objects);
  MergeAliasObjects(objects);
}

// The address table again, now with the types the passes resolved.
void RewriteAddressTable(SProgram& program) {
  if (program.addressTableName.empty()) return;
  std::cout << TranslateGeneral(" Gruppenadressen - Konvertierung Datentypen:") << LineEnd;
  WriteAddressTable(program.addressIndexList, program.objects, program.addressTableName);
  program.addressTableName.clear();
}

void WriteTableFile(const std::string& name, int mode, void (*write)(const ObjectTable&, std::ostream&),
                    const ObjectTable& objects) {
  std::ofstream stream;
  OpenOutputFile(name, stream, mode);
  write(objects, stream);
  CloseOutputFile(name, stream);
}

void WriteEditorTable(const std::string& name, int mode, void (*write)(const ObjectTable&, std::ostream&),
                      const ObjectTable& objects) {
  if (!name.empty()) WriteTableFile(name, mode, write, objects);
}

void WriteOutputFiles(SProgram& program) {
  // --output takes the place of [Output].
  const std::string outputFile = Options.outputFile.empty() ? GetOutputFileName() : Options.outputFile;
  WriteEditorTable(Options.debugTableFile, WithHeader, WriteDebugTable, program.objects);
  WriteEditorTable(Options.eventLogFile, WithoutHeader, WriteEventLogTable, program.objects);
  // [InitGA] and [ModBusTCP] name group addresses and variables of the compiled
  // program: an [InitGA] type goes to the object through which the program reads the
  // address, a ModBus value may be a variable defined with a constant. Those objects
  // exist, with their types settled, only once the passes have run; and what both
  // sections produce (start-up reads, the ModBus lines) only the controller file uses.
  ReadInitGaSection(program.objects);
  ReadModBusTcpSection(program.objects);
  if (outputFile.empty())
    ApplicationError(OutputFileMissingError,
                     TranslateGeneral("!! Fehler !!\n  Ausgabedatei muss in [Output] definiert werden."));
  WriteTableFile(Options.assignmentTableFile, WithoutHeader, WriteAssignmentTable, program.objects);
  std::ofstream controller;
  OpenOutputFile(outputFile, controller, WithHeader);
  WriteWebServerLines(program.webRecords, controller);
  WriteControllerFile(program.objects, controller);
  CloseOutputFile(outputFile, controller);
}

// Everything that needs the program file.
void CompileProgramFile(SProgram& program, const SEntryOptions& entry) {
  CompileContext.phase = PhaseProgram;
  ExpandMacrosParts(program);
  ReadConfigurationSections();
  std::vector<SectionRange> codeParts;
  if (!GetSectionParts(SectionNames()[SectionVanto], codeParts))
    ApplicationError(VantoSectionMissingError, TranslateGeneral("\n  Sektion [Vanto] fehlt"));
  CompileProgram(SectionLines(), codeParts, program.objects, program.lineTable, program.lineLengths);
  CompileWebPages(program);
  CompileLateLines(program.objects);
  RunPasses(program.objects);
  // --location takes the place of [Location].
  Configuration.longitude = Options.longitude;
  Configuration.latitude = Options.latitude;
  if (!entry.LocationGiven) ReadLocationSection();
  RewriteAddressTable(program);
  WriteOutputFiles(program);
}

// The compile sequence; the end after --predef skips the final lines.
void RunSteps(SProgram& program, const SEntryOptions& entry) {
  CompileContext.phase = PhasePredefined;
  CompilePredefinedLines(program.objects);
  if (entry.predefGiven) {
    WritePredefinedVariables(Options.predefFile, PredefinedLines);
    return;
  }
  // The program names more files to read (its ESF export, its libraries, all they
  // include); the address table is written before the last of them is known.
  HoldCommitsUntilInputsKnown();
  if (entry.configGiven) {
    std::vector<std::string> lines;
    ReadSourceFile(lines, entry.ConfigFileName, program.lineTable, program.lineLengths, SourceProgram);
    SplitSections(std::move(lines));
    RememberMacroLibraries();
  }
  const std::string esfName = EsfExportName();
  if (!esfName.empty()) {
    CompileContext.phase = PhaseImport;
    ImportGroupAddresses(program, esfName);
  }
  CompileContext.objectCountAfterImport = static_cast<int>(program.objects.size());
  if (entry.configGiven) {
    CompileProgramFile(program, entry);
  } else {
    std::cout << "\n " << TranslateGeneral("\n  Warnung: Es wurde keine Datei mit --config definiert und verarbeitet");
  }
  PlaceHeldOutputs();
  if (!program.addressTableName.empty())
    WriteAddressTable(program.addressIndexList, program.objects, program.addressTableName);
  PrintFinalLines();
}

[[noreturn]] void ExitWithDiagnostic(const NMeldungen::CDiagnostic& error) {
  std::cout << LineEnd << error.message << LineEnd << " EC:" << error.id;
  ExitWithError(error.id);
}

}  // namespace

void SetStartupValues() {
  Options.webBuildingInfo = true;
  ClosingNotice = "\n Vanto KNX/EIB Controller - VantoComp\n ------------------------------------\n";
  LineEnd = "\n";
  Options.versionText = std::string("v") + CompilerVersionNumber + " (Windows Win32 Version)";
  Console.programName = "VantoComp";
  Console.verbosity = 0;
  Options.predefFile = "VantoCompPredefines.txt";
  SelectLanguage("de");
}

void PrintBannerLine() {
  std::cout << "\n   +---+ " << Console.programName << "  - " << Options.versionText << " +---+  \n" << LineEnd;
}

void PrintBanner() {
  PrintBannerLine();
  std::cout << " " << TranslateGeneral("Keine Haftung für Schäden, die durch die Benutzung des Programms entstehen.")
            << LineEnd;
}

void PrintFinalLines() {
  std::cout << "\n\n " << Console.programName << TranslateGeneral(" wurde ohne Fehler beendet.") << LineEnd;
  std::cout << ClosingNotice;
}

bool RestoreConsole() {
  // Nothing is left pending after a complete run; whatever is, is no complete file.
  RemovePendingFiles();
  return GiveConsoleBack();
}

int RunCompileSequence(const SEntryOptions& entry) {
  SProgram program;
  RunSteps(program, entry);
  const bool consoleWritten = RestoreConsole();
  // Nothing reads the objects once the run is over.
  program.objects.clear();
  ClearObjectPool();
  return consoleWritten ? 0 : ConsoleNotWritableError;
}

int RunGuarded(const std::function<int()>& stage) {
  try {
    return stage();
  } catch (const std::exception& error) {
    std::cout << LineEnd << error.what() << LineEnd << " EC:" << LibraryExceptionError;
    ExitWithError(LibraryExceptionError);
  } catch (const NMeldungen::CDiagnostic& error) {
    ExitWithDiagnostic(error);
  }
}
