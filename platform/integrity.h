// The integrity record at the end of velunor.dat, which lets the start-up prove that the
// program file is the one the resource file was built with.
#pragma once
#include <cstdint>
#include <vector>

std::vector<uint8_t> MakeIntegrityRecord(const std::vector<uint8_t>& programFile);
bool IntegrityRecordMatches(const std::vector<uint8_t>& record,
                            const std::vector<uint8_t>& programFile);
