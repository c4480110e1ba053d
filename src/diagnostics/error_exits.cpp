#include "diagnostics/error_exits.h"

#include <cstdlib>
#include <iostream>

#include "diagnostics/message_catalog.h"
#include "diagnostics/pending_files.h"
#include "driver/settings.h"

void ExitWithError(int code) {
  const std::string ended = Catalog.Translate(CatalogGeneral, " wurde mit Fehler beendet.");
  std::cout << "\n " << Settings.programName << ended << "\n";
  EndProcess(code);
}

void EndProcess(int code) {
  // A file half written when the run failed must not take the place of the old one.
  RemovePendingFiles();
  std::cout.flush();
  if (SavedConsoleBuffer) std::cout.rdbuf(SavedConsoleBuffer);
  std::exit(code);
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
