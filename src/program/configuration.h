// The program configuration: the controller settings that the configuration sections
// of the compiled program ([MailConf], [RS232], [Performance], [FTP], [NTP], [Ports],
// [ModBusTCP], [Location]) set during the compile, on top of their defaults and of
// the command line's --ntpsync and --location. Each compile starts from the defaults
// again, so no program's configuration reaches the controller file of the next.
#pragma once

#include <string>
#include <vector>

struct SProgramConfiguration {
  std::vector<std::string> mailConf;
  std::vector<std::string> rs232;
  std::vector<std::string> performance{"20", "250", "15", "60000"};
  std::vector<std::string> ftp;
  std::vector<std::string> ntp;
  std::vector<std::string> ports{"4806", "4807", "4809", "502"};
  std::vector<std::string> modBusTcp;
  double longitude = 11.07;
  double latitude = 49.68;
};

extern SProgramConfiguration Configuration;

// Puts every value back to its default; part of the state reset.
void ResetProgramConfiguration();
