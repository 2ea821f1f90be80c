// The recent documents, newest first, kept in the profile as recent1..recent4.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

std::vector<std::string> recent_documents();
void remember_recent_document(const char* path);
// Puts the recent entries into the File menu, before Exit.
void show_recent_documents(HMENU menu);
