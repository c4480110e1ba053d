/*
 * The run's one program configuration, reset to defaults between compiles.
 */
#include "program/configuration.h"

SProgramConfiguration Configuration;

void ResetProgramConfiguration() { Configuration = SProgramConfiguration(); }
