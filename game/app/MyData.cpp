/*
 * Gives indexed access to one JSON table at a time. Each parse() replaces the document for all
 * users of the shared instance, so read what you need before parsing another.
 */
#include "app/MyData.h"

#include "base/Log.h"
#include "data/ContentValidator.h"

MyData* MyData::sharedMyData() {
    static MyData* data = new MyData();
    return data;
}

bool MyData::parse(const std::string& path) {
    failed_ = !doc_.loadFile(path);
    // insert().second is true only for a new path, so a path is logged once. The table check below
    // shares the same set.
    if (failed_ && reported_.insert(path).second) {
        engine::logError("data table " + doc_.error() + " (its values read as 0)");
    }
    // A member that is not a whole number in the int range reads as 0 (getInt); say which.
    if (!failed_) {
        if (std::string problem = engine::ContentValidator::checkTable(doc_, path);
            !problem.empty() && reported_.insert(path).second) {
            engine::logError("data table " + problem + " (such values read as 0)");
        }
    }
    return !failed_;
}

unsigned MyData::size() const {
    const auto& root = doc_.root();
    return root.IsArray() ? root.Size() : 0;
}

int MyData::getInt(unsigned index, const char* key) const {
    const auto& root = doc_.root();
    // index is unsigned, so a -1 passed in becomes a huge number and returns 0 here.
    if (!root.IsArray() || index >= root.Size()) return 0;
    const auto& row = root[index];
    if (!row.IsObject()) return 0;
    auto it = row.FindMember(key);
    if (it == row.MemberEnd() || !it->value.IsInt()) return 0;
    return it->value.GetInt();
}
