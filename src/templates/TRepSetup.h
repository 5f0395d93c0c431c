#pragma once
// What a template run takes from the settings of a data folder: formats,
// language, amounts in words, the folders where files named by templates
// may be, constants, and the working date. Every owner of a TRep (windows,
// srwcli) builds its context here so that they all agree.

#include <memory>
#include <string>

#include "templates/TRep.h"

namespace srw {

class Options;
class TANS;

// `currentFolder`: the data folder (where SRW.SES lives), platform path.
// The context reads constants from `options`, which must outlive the run.
RepContext MakeRepContext(const Options& options, const std::string& currentFolder, int year, int month, int day,
                          UserPrompt* prompt);

// The directory registry of the data folder for the year, for a run whose
// owner has none of its own (currency codes, "@RATE"). Null when the year
// has no registry file: a print never creates one. `prompt` receives the
// registry's messages and the questions of rate look-ups, and must outlive
// the registry.
std::unique_ptr<TANS> OpenRepRegistry(const Options& options, const std::string& currentFolder, int year, int month,
                                      UserPrompt& prompt);

} // namespace srw
