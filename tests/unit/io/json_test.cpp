/*
 * Checks the JSON helpers: dump_compact turns an ordered record into text, is_valid judges a text,
 * and parse fills a value only when the text is good. Field order must survive both directions.
 */
#include "platform/io/json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

TEST(Json, RecordKeepsFieldOrderWithoutWhiteSpace) {
  // ordered_json keeps the order of insertion, where the plain json type would sort the keys.
  nlohmann::ordered_json save;
  save["AparecerInstrucao"] = true;
  save["SenhaApp"] = "";
  save["MetodoGravacao"] = 0;
  save["StrMidia"] = "Audio";
  save["ListaDownload"] = nlohmann::ordered_json::array();
  EXPECT_EQ(platform::json::dump_compact(save),
            R"({"AparecerInstrucao":true,"SenhaApp":"","MetodoGravacao":0,"StrMidia":"Audio",)"
            R"("ListaDownload":[]})");
}

TEST(Json, InvalidUtf8IsReplacedInsteadOfThrowing) {
  nlohmann::ordered_json record;
  record["Livro"] = std::string("Li\xff" "vro");
  // EF BF BD is U+FFFD, the replacement character. The library's default dump throws on such a
  // byte.
  EXPECT_EQ(platform::json::dump_compact(record), "{\"Livro\":\"Li\xEF\xBF\xBDvro\"}");
}

TEST(Json, ValidityAndParse) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {R"({"ListaDownload":[]})", true}, {" [1, 2] ", true}, {"\"S\"", true},
      {"", false}, {"{", false}, {"{\"a\":1} x", false}, {"{'a':1}", false}, {"Save", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::json::is_valid(c.text), c.valid) << c.text;
    // The marker shows that a failed parse leaves the caller's value alone.
    nlohmann::ordered_json value = "untouched";
    EXPECT_EQ(platform::json::parse(c.text, value), c.valid) << c.text;
    if (!c.valid) {
      EXPECT_EQ(value, "untouched") << c.text;
    }
  }
  nlohmann::ordered_json value;
  // "b" before "a" would come back swapped if parse sorted keys.
  ASSERT_TRUE(platform::json::parse(R"({"b":1,"a":2})", value));
  EXPECT_EQ(platform::json::dump_compact(value), R"({"b":1,"a":2})");
}

}  // namespace
