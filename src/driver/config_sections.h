// Readers of the configuration sections that hold plain lists of controller settings:
// [MailConf], [RS232], [Performance], [FTP], [NTP], [Ports] and [Location]. Each reads
// the plain part of its section into the program configuration; a missing section keeps the defaults.
// Every failure ends the run with the section's error number.
#pragma once

#include <string>
#include <vector>

// Appends the entries of the plain part `sectionName` (its lines that IsIgnoredLine
// does not skip, whole and untrimmed, in file order). False when there is no such part.
bool GetSectionEntries(const std::string& sectionName, std::vector<std::string>& entries);

// The whole text as one finite real number: optional sign, digits with an optional
// fraction or a fraction alone, optional exponent; no blanks.
bool ParseRealNumber(const std::string& text, double& value);

// Exactly 5, 5, 6 and 1 entries (errors 47, 66, 78, 91). Return 1.
int ReadMailConfSection();
int ReadRs232Section();
int ReadFtpSection();
int ReadNtpSection();

// 3 or 4 integers within their ranges (16, 17; count 77), then "95000". Returns 1.
int ReadPerformanceSection();
// Up to 4 port numbers replacing the defaults, each a u16 (16, 17; more than 4: 107). Returns 1.
int ReadPortsSection();

// Longitude and latitude as two real numbers (38, 39). 1 when it stored both, 0 otherwise.
int ReadLocationSection();
