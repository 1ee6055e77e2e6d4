/*
 * Adds shared picture options to a subcommand, bound straight to the caller's PictureOptions,
 * which must therefore outlive the parsing.
 */
#include "tools/sim/commands/PictureOptionsCli.h"

namespace sim {

void addRecordingOptions(CLI::App& command, PictureOptions& pictures, const RecordingOptionsHelp& help) {
  // The default shown in the help is the field's value at this moment, so it has to be set before
  // the call.
  command.add_option("--fps", pictures.fps, help.fps)->check(CLI::Range(1, 1000))->capture_default_str();
  command.add_option("--record-scale", pictures.recordScale, help.recordScale)
      ->check(CLI::Range(0.01, 1.0))
      ->capture_default_str();
  command.add_flag("--record-lossless", pictures.recordLossless, help.recordLossless);
}

CLI::Validator nonEmpty() {
  // For CLI11 an empty result means that the value passes; other text is the error shown.
  return CLI::Validator([](const std::string& value) { return value.empty() ? std::string("must not be empty") : ""; },
                        "", "");
}

void addReportScaleOption(CLI::App& command, PictureOptions& pictures) {
  command.add_option("--report-scale", pictures.reportScale, "The report's pictures as a part of the device's pixels")
      ->check(CLI::Range(0.01, 1.0))
      ->capture_default_str();
}

}  // namespace sim
