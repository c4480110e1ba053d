#include "diagnostics/error_exits.h"

#include <cstdlib>
#include <iostream>

#include "diagnostics/error_numbers.h"
#include "diagnostics/message_catalog.h"
#include "driver/settings.h"

void ExitWithError(int code) {
  const std::string ended = Catalog.Translate(CatalogGeneral, " wurde mit Fehler beendet.");
  std::cout << "\n " << Settings.programName << ended << "\n";
  EndProcess(code);
}

void EndProcess(int code) {
  std::cout.flush();
  if (SavedConsoleBuffer) std::cout.rdbuf(SavedConsoleBuffer);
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
