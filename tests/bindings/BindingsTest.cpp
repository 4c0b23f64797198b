/*
 * Runs short Lua scripts against the installed bindings and compares their results, which come
 * back as one string separated by spaces. A script error comes back through the same string, so
 * misuse is checked by looking for part of the message. The bindings are installed once for the
 * suite, while each test has its own file root and interpreter.
 */
#include <gmock/gmock.h>

#include "bindings/Bindings.h"
#include "support/pfs/MountedRoot.h"
#include "support/script/TestScripts.h"

using testing::HasSubstr;

namespace {

class Bindings : public testing::Test {
protected:
    static void SetUpTestSuite() { InstallScriptBindings(); }

    MountedRoot mRoot;
    TestScripts mScripts;
};

TEST_F(Bindings, ScriptsWriteAndReadXml) {
    EXPECT_EQ(mScripts.Run(R"(
        local writer = XMLIO.CFileWriter()
        writer:GetRootNode():CreateSubElement("item"):SetAttribute("count", "12")
        assert(writer:Save("/items.xml") == 0)

        local reader = XMLIO.CFileReader()
        assert(reader:OpenFile("/items.xml") == 0)
        local item = reader:GetRootNode():GetChildren():at(0)
        return item:GetName(), item:GetAttributeInteger("count"), item:GetAttributeNames():at(0)
    )"),
              "item 12 count");
}

TEST_F(Bindings, EveryModuleOfTheScriptInterfaceIsATable) {
    // Collecting the names makes a failure say which modules are absent.
    EXPECT_EQ(mScripts.Run(R"(
        local missing = {}
        for _, name in ipairs({"Zandrel", "Fennibar", "std", "RVKT", "Wire", "aio", "authc", "XMLIO", "XMLCONFIG",
                               "SqliteDataBase", "LocalNotification", "SMSHelper"}) do
            if type(_G[name]) ~= "table" then missing[#missing + 1] = name end
        end
        return table.concat(missing, " ")
    )"),
              "");
}

TEST_F(Bindings, ValuesConvertWithoutLoss) {
    // The length is passed because the zero byte would otherwise end the string; the script must
    // count 3 bytes.
    mRoot.Write("/bytes", std::string("a\0b", 3));
    // 0xFFFFFFFF wraps to -1 in a signed coordinate, and the NaN from 0/0 must convert without an
    // error. The colour takes alpha first and compares as an unsigned number.
    const struct {
        const char* expression;
        const char* value;
    } cases[] = {
        {"#Zandrel.FileSystemManager:GetInstance():GetFileImage('/bytes')", "3"},
        {"CFileUtil:MakePath('/a', '/b')", "/a/b"},
        {"Zandrel.QVCOLOR(255, 1, 2, 3) == 0xFF010203", "true"},
        {"Zandrel.CPOINT(0xFFFFFFFF, 0/0).x", "-1"},
        {"(Zandrel.CRECT(1, 2, 5, 9) + Zandrel.CPOINT(10, 0)).right", "15"},
    };
    for (const auto& c : cases) EXPECT_EQ(mScripts.Run(std::string("return ") + c.expression), c.value) << c.expression;
}

TEST_F(Bindings, MisuseIsAScriptError) {
    // Lists from C++ are indexed from 0, so at(0) on an empty list is already outside.
    const struct {
        const char* statement;
        const char* message;
    } cases[] = {
        {"CFileUtil:MakePath(nil, 'b')", "'string' expected"},
        {"Zandrel.CRECT():PtInRect(nil)", "PtInRect"},
        {"Zandrel.CRECT.Width(nil)", "invalid 'self'"},
        {"GetGameApplication():SetEventHandler(0, 'name')", "SetEventHandler"},
        {"XMLIO.CINode():GetChildren():at(0)", "the list has no element 0"},
    };
    for (const auto& c : cases) EXPECT_THAT(mScripts.Run(c.statement), HasSubstr(c.message)) << c.statement;
}

}  // namespace
