#pragma once
// A room below the other two, with nothing of theirs.
