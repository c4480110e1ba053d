// The program-wide settings: file names, configuration-section entries and flags.
#pragma once

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

struct SCompilerSettings {
  SCompilerSettings();

  std::string versionText;
  std::string programName;
  int verbosity = 0;
  std::string predefFile;
  std::string outputFile;
  std::string esfFile;
  std::string addressTableFile;
  std::string assignmentTableFile;
  std::string debugTableFile;
  std::string busInterface;
  std::string workDir;
  std::string macroOutFile;
  std::string macroFuncOutFile;
  std::string eventLogFile;
  std::vector<std::string> mailConf;
  std::vector<std::string> rs232;
  std::vector<std::string> performance;
  std::vector<std::string> ftp;
  std::vector<std::string> ntp;
  std::vector<std::string> ports;
  std::vector<std::string> modBusTcp;
  int busTimeout = 150;  // milliseconds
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

extern SCompilerSettings Settings;

// Line end of every written file.
extern std::string LineEnd;

// Console redirect of --streamout: the file, and the console's own buffer while redirected.
extern std::ofstream RedirectStream;
extern std::streambuf* SavedConsoleBuffer;
