#pragma once
// Between the window and a job file: the construction a file holds taken
// into the records, and what a file written from the window cannot keep of
// what the window shows.

#include <QStringList>

#include "app/JobFile.h"

namespace dz {

class TForm1;
struct TCalculationState;

// The construction parts `job` holds into the records; what it lacks stays.
void TakeConstruction(const TJobFileData& job, TCalculationState& state);

// What `kept`, the job as its file reads back, lacks of what the window
// shows, one line each: a header text cut or changed (the file keeps
// Windows-1252 characters only, and no leading blanks before a right-aligned
// field), a note line left out, an input or reference value that its field
// keeps rounded. Empty when the file keeps everything.
QStringList WhatTheFileCannotKeep(const TForm1& form, const TJobFileData& kept);

}  // namespace dz
