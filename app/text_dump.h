#pragma once
// The readable tree that --dump prints: the movie header, then one line per
// tag with its record's fields indented below it.
#include <nlohmann/json.hpp>
#include <ostream>

// Renders the document that MovieToJson makes.
void PrintMovieText(const nlohmann::ordered_json& movie, std::ostream& out);
