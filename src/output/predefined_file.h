// The predefined-variables file: the names every program may use without
// declaring them, with their values, as --predef lists them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Writes workDir + name: a comment header, then one "name<tab>value" line per
// "name=value" entry of lines, in order. Announces the file on the console (no line
// end). Always returns true; a line without name or value is internal error 122,
// a file that cannot be created or cannot take the lines ends the run with 8. The
// file is written aside and replaces the old one only once it is complete.
bool WritePredefinedVariables(const std::string& name, const std::vector<std::string>& lines);

// The same list written into `stream`: header and lines, nothing announced.
void WritePredefinedVariables(std::ostream& stream, const std::vector<std::string>& lines);
