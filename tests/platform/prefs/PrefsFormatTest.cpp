// The preference file's text: types survive a round trip, damaged text is refused with a reason.
#include "platform/prefs/PrefsFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using namespace Platform;

// Passes values through Serialize and Parse, and hands Parse broken or unusual text directly. A
// parse result holds either values or a reason, so the tests look at Values before using it. JSON
// has a single kind of number, so the written form decides whether a value comes back as an int or
// a float. What fits none of the three supported types is carried along as PrefsUnknown with its
// JSON text.
TEST(PrefsFormatTest, EveryTypeAndEdgeValueRoundTripsWithItsType) {
    PrefsValues values{
        {"int.zero", int32_t{0}},
        {"int.min", std::numeric_limits<int32_t>::min()},
        {"int.max", std::numeric_limits<int32_t>::max()},
        {"float.tenth", 0.1f},
        {"float.whole", 3.0f},
        {"float.negzero", -0.0f},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.lowest", std::numeric_limits<float>::lowest()},
        {"float.denorm", std::numeric_limits<float>::denorm_min()},
        {"float.third", 1.f / 3.f},
        {"string.empty", std::string()},
        {"string.tricky", std::string("quote \" backslash \\ newline \n tab \t \xC3\xA9 \xF0\x9F\x98\x80")},
        {"", std::string("empty key")},
        {"unknown", PrefsUnknown{R"({"a":[1,true,null]})"}},
    };
    PrefsParseResult back = PrefsFormat::Parse(PrefsFormat::Serialize(values));
    // Stops the test on a failed parse, since the next line dereferences Values.
    ASSERT_TRUE(back.Values) << back.Error;
    EXPECT_EQ(*back.Values, values);
    // -0 compares equal to 0; its sign must survive too.
    EXPECT_TRUE(std::signbit(std::get<float>(back.Values->at("float.negzero"))));
}

TEST(PrefsFormatTest, FloatsAreWrittenShortAndAlwaysAsFloats) {
    std::string text = PrefsFormat::Serialize({{"a", 0.1f}, {"b", 2.0f}, {"c", int32_t{2}}});
    EXPECT_NE(text.find("\"a\": 0.1"), std::string::npos) << text;
    // The ".0" is what keeps the type: a plain 2 would be read back as an int.
    EXPECT_NE(text.find("\"b\": 2.0"), std::string::npos) << text;
    // The line break straight after the 2 shows that an int gets no fraction.
    EXPECT_NE(text.find("\"c\": 2\n"), std::string::npos) << text;
}

TEST(PrefsFormatTest, ValuesOfOtherKindsAreKeptAsWritten) {
    struct Case {
        const char* json;
        PrefsValue expected;
    };
    // An integer just outside the int32 range is neither wrapped nor turned into a float:
    // 2147483647 would be an int, 2147483648 is kept as unknown. 1e300 is beyond the largest
    // float, about 3.4e38, and is kept the same way. Kept text is in compact form, so "[1, 2]"
    // becomes "[1,2]".
    const Case cases[] = {
        {"7", int32_t{7}},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483648", PrefsUnknown{"2147483648"}},
        {"-2147483649", PrefsUnknown{"-2147483649"}},
        {"18446744073709551615", PrefsUnknown{"18446744073709551615"}},
        {"1.5", 1.5f},
        {"1e3", 1000.f},
        {"1e300", PrefsUnknown{"1e+300"}},
        {"\"txt\"", std::string("txt")},
        {"true", PrefsUnknown{"true"}},
        {"null", PrefsUnknown{"null"}},
        {"[1, 2]", PrefsUnknown{"[1,2]"}},
        {"{\"x\": {}}", PrefsUnknown{"{\"x\":{}}"}},
    };
    for (const Case& c : cases) {
        PrefsParseResult r = PrefsFormat::Parse(std::string("{\"k\": ") + c.json + "}");
        ASSERT_TRUE(r.Values) << c.json << ": " << r.Error;
        EXPECT_EQ(r.Values->at("k"), c.expected) << c.json;
    }
}

TEST(PrefsFormatTest, TextThatIsNotOneJsonObjectIsRefusedWithAReason) {
    // Some rows are broken JSON, others are valid JSON whose outermost value is not an object.
    // Both must be refused.
    const char* cases[] = {
        "",
        "{\"Level\": 3, \"Money\": 12",  // truncated
        "{\"Level\": 3,",
        "\x89PNG\r\n\x1a\n garbage",
        "[1, 2, 3]",
        "42",
        "\"text\"",
        "{\"a\": 1} trailing",
        "{\"bad\": \"\xff\xfe\"}",  // not UTF-8
    };
    for (const char* text : cases) {
        PrefsParseResult r = PrefsFormat::Parse(text);
        EXPECT_FALSE(r.Values) << text;
        EXPECT_FALSE(r.Error.empty()) << text;
    }
}

TEST(PrefsFormatTest, DeepNestingIsRefusedInsteadOfExhaustingTheStack) {
    // The brackets are balanced, so depth is the only thing wrong with this text.
    std::string deep = "{\"k\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    PrefsParseResult r = PrefsFormat::Parse(deep);
    EXPECT_FALSE(r.Values);
    EXPECT_NE(r.Error.find("nested"), std::string::npos) << r.Error;
    // Sixty arrays inside the object must still be accepted, so a lower depth limit would fail
    // here.
    std::string shallow = "{\"k\": " + std::string(60, '[') + std::string(60, ']') + "}";
    EXPECT_TRUE(PrefsFormat::Parse(shallow).Values);
}

TEST(PrefsFormatTest, Utf8Validation) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The valid rows use characters of one to four bytes. C3 alone and E2 82 end before the length
    // their first byte announces, and 80 is a continuation byte with nothing before it.
    const Case cases[] = {
        {"plain", true},
        {"\xC3\xA9", true},
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xC3", false},
        {"\xE2\x82", false},
        {"\x80", false},
        {"\xC0\xAF", false},          // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xFF", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PrefsFormat::IsValidUtf8(c.text), c.valid) << c.text;
}

}  // namespace

namespace {

TEST(PrefsFormatTest, ReasonForAHugeDamagedFileStaysShort) {
    // The string is never closed, so the error comes only after 100000 characters. A reason that
    // quoted the text read so far would break the limit of 300.
    std::string text = "{\"Padding\": \"" + std::string(100000, 'x');
    Platform::PrefsParseResult r = Platform::PrefsFormat::Parse(text);
    EXPECT_FALSE(r.Values);
    EXPECT_LT(r.Error.size(), 300u);
}

}  // namespace
