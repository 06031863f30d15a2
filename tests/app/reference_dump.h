#pragma once
// The dumps as they were made before they streamed: the whole movie as one
// nlohmann document, printed with dump(2) or rendered as the text tree.
// Tests hold the streaming writers to these bytes.
#include <nlohmann/json.hpp>
#include <ostream>

#include "swf/container.h"

nlohmann::ordered_json ReferenceMovieJson(const stSWFHeader& movie);
void ReferenceMovieText(const nlohmann::ordered_json& movie, std::ostream& out);
