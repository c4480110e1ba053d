/*
 * Prints error messages and ends the process with the error number as exit code. Each exit here
 * leads to ExitWithError, which reports every announced pending file as not written and prints the
 * program name with the failure text, then hands on to EndProcess. EndProcess removes the pending
 * files, restores the console through GiveConsoleBack and only then exits. This order makes sure
 * the redirect file is committed or closed before the process ends.
 */
#include "diagnostics/error_exits.h"

#include <cstdlib>
#include <iostream>

#include "diagnostics/console.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/file_identity.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/pending_files.h"

void ExitWithError(int code) {
  // The console named these files as written; the run ends before they are in place,
  // and each stays as it was.
  for (const std::string& name : AnnouncedPendingFiles()) {
    std::cout << "\n " << TranslateOutput("Datei: ") << "\"" << name << "\"" << TranslateOutput(" wurde nicht geschrieben")
              << "\n";
  }
  const std::string ended = Catalog.Translate(CatalogGeneral, " wurde mit Fehler beendet.");
  std::cout << "\n " << Console.programName << ended << "\n";
  EndProcess(code);
}

void EndProcess(int code) {
  // A file half written when the run failed must not take the place of the old one.
  RemovePendingFiles();
  // A redirect file that lost output overrides the given code: a run ending with 37 and a full
  // disk exits with 8.
  if (!GiveConsoleBack()) code = ConsoleNotWritableError;
  std::exit(code);
}

void ExitFileNotCreatable(const std::string& path) {
  std::cout << TranslateOutput("Datei: ") << path << TranslateOutput(" konnte nicht angelegt werden") << "\n\n"
            << "EC:" << FileNotCreatableError;
  ExitWithError(FileNotCreatableError);
}

void ExitFileNotWritable() {
  std::cout << TranslateOutput("Datei") << TranslateOutput(" konnte nicht angelegt werden") << "\n\n"
            << "EC:" << FileNotCreatableError;
  ExitWithError(FileNotCreatableError);
}

bool GiveConsoleBack() {
  std::cout.flush();
  bool written = true;
  if (SavedConsoleBuffer) {
    // The stream state is read before the swap, since it reflects the writes into the redirect
    // buffer. clear() then leaves the restored console usable.
    written = std::cout.good();
    std::cout.rdbuf(SavedConsoleBuffer);
    SavedConsoleBuffer = nullptr;
    std::cout.clear();
  }
  // A pending console file is committed in place. Otherwise a plain close is enough, and fail()
  // after close() shows that buffered text was lost.
  if (IsConsoleFilePending()) {
    if (!CommitConsoleFile(ConsoleFileName(), RedirectStream, std::cout)) written = false;
  } else if (RedirectStream.is_open()) {
    RedirectStream.close();
    if (RedirectStream.fail()) written = false;
  }
  if (!written) {
    // Standard error is used here because the failing file is the console itself.
    std::cerr << Catalog.Translate(CatalogOutput, "Datei: ") << ConsoleFileName()
              << Catalog.Translate(CatalogOutput, " konnte nicht geschrieben werden (Konsolenausgabe)") << "\n\nEC:"
              << ConsoleNotWritableError << "\n";
  }
  return written;
}

void InternalError(int code) {
  std::cout << "\n Internal Error" << "\n"
            << " Please report this bug" << "\n"
            << " EC:" << code << "\n";
  ExitWithError(code);
}

void ApplicationError(int code, const std::string& message) {
  std::cout << "\n " << Catalog.Translate(CatalogGeneral, "\n!! Anwendungsfehler !!\n");
  std::cout << "  " << message << "\n";
  std::cout.flush();
  std::cout << " EC:" << code << "\n";
  ExitWithError(code);
}
