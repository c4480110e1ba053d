// The options of the run: file names, switches and limits, set once from the command
// line before the compile begins and read by every stage; and the line end of every
// written file.
#pragma once

#include <string>
#include <vector>

struct SCompilerOptions {
  SCompilerOptions();

  std::string versionText;
  std::string predefFile;
  std::string outputFile;  // --output; empty: the [Output] section names the file
  std::string esfFile;
  std::string addressTableFile;
  std::string assignmentTableFile;
  std::string debugTableFile;
  std::string busInterface;
  std::string workDir;
  std::string macroOutFile;
  std::string macroFuncOutFile;
  std::string eventLogFile;
  // --ntpsync; when given it takes the place of the [NTP] section.
  std::vector<std::string> ntp;
  int busTimeout = 150;  // milliseconds
  // --location; the controller's place unless [Location] gives another.
  double longitude = 11.07;
  double latitude = 49.68;
  bool lanLogging = true;
  std::vector<int> sortKeys;
  int maxSortColumn = 9;
  int maxObjects = 65364;
  bool developerMode = false;
  // The word --develpassword must match to switch developer mode on; a setting
  // rather than a literal at the comparison, and never printed.
  std::string developerPassword;
  bool expressionReuse = true;
  bool oldTable = false;
  bool webBuildingInfo = false;
};

extern SCompilerOptions Options;

// Line end of every written file.
extern std::string LineEnd;
