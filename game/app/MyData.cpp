#include "app/MyData.h"

#include "base/Log.h"

MyData* MyData::sharedMyData() {
    static MyData* data = new MyData();
    return data;
}

bool MyData::parse(const std::string& path) {
    failed_ = !doc_.loadFile(path);
    if (failed_ && reported_.insert(path).second) {
        engine::logError("data table " + doc_.error() + " (its values read as 0)");
    }
    return !failed_;
}

unsigned MyData::size() const {
    const auto& root = doc_.root();
    return root.IsArray() ? root.Size() : 0;
}

int MyData::getInt(unsigned index, const char* key) const {
    const auto& root = doc_.root();
    if (!root.IsArray() || index >= root.Size()) return 0;
    const auto& row = root[index];
    if (!row.IsObject()) return 0;
    auto it = row.FindMember(key);
    if (it == row.MemberEnd() || !it->value.IsInt()) return 0;
    return it->value.GetInt();
}
