#pragma once

// The steps of the XM loader, each reading from the source's place; false when the module is to
// be refused.

#include "audio/tracker/tracker_read.h"

bool sndReadXmPattern(StreamSource* source, const TrackerModule* module, TrackerPattern* pattern);
bool sndReadXmInstrument(StreamSource* source, TrackerInstrument* instrument, tracker::SampleBudget* budget);
bool sndReadXmSampleHeader(StreamSource* source, int32_t headerSize, TrackerSample* sample);
bool sndReadXmSampleData(StreamSource* source, TrackerSample* sample, tracker::SampleBudget* budget);
