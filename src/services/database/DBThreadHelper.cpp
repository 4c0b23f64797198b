#include "services/database/DBThreadHelper.h"

#include <charconv>
#include <cmath>

#include "script/CLuaEngine.h"

namespace SqliteDataBase {
namespace {

DBThreadHelper* sInstance = nullptr;

std::string NumberAsText(double number) {
    if (number >= INT32_MIN && number <= INT32_MAX && number == std::trunc(number)) {
        return std::to_string(static_cast<int32_t>(number));
    }
    char text[32];
    return {text, std::to_chars(text, std::end(text), number, std::chars_format::scientific).ptr};
}

/// Pops a value, and appends it if it is of a type that can be bound.
void PopParameter(lua_State* L, Parameters& parameters) {
    switch (lua_type(L, -1)) {
        case LUA_TSTRING: parameters.emplace_back(kTextParameter, Zandrel::ToLuaText(L, -1)); break;
        case LUA_TNUMBER: parameters.emplace_back(kNumberParameter, NumberAsText(lua_tonumber(L, -1))); break;
        case LUA_TBOOLEAN: parameters.emplace_back(kBooleanParameter, lua_toboolean(L, -1) ? "1" : "0"); break;
        default: break;
    }
    lua_pop(L, 1);
}

bool IsIndexUpTo(lua_State* L, int key, int last) {
    if (lua_type(L, key) != LUA_TNUMBER) return false;
    const double index = lua_tonumber(L, key);
    return index >= 1 && index <= last && index == std::trunc(index);
}

/// The table's sequence, then its other values. A traversal alone would not do: it meets a sequence in index order
/// only when the table happens to store it as an array.
Parameters ReadParameters(lua_State* L, int table) {
    const Zandrel::LuaStackGuard guard(L);
    Parameters parameters;
    int length = 0;
    for (lua_rawgeti(L, table, 1); !lua_isnil(L, -1); lua_rawgeti(L, table, ++length + 1)) PopParameter(L, parameters);

    // The nil that has ended the sequence starts the traversal.
    while (lua_next(L, table)) {
        if (IsIndexUpTo(L, -2, length)) {
            lua_pop(L, 1);
        } else {
            PopParameter(L, parameters);
        }
    }
    return parameters;
}

void ReleaseHandler(int handler) {
    Zandrel::CLuaEngine* scripts = Zandrel::GetScriptEngine();
    if (scripts && handler != 0) scripts->removeLuaHandler(handler);
}

}  // namespace

DBThreadHelper::DBThreadHelper() {
    sInstance = this;
}

DBThreadHelper::~DBThreadHelper() {
    if (sInstance == this) sInstance = nullptr;
}

DBThreadHelper* DBThreadHelper::GetInstance() {
    return sInstance;
}

void DBThreadHelper::Init(const std::string& path) {
    mWorker.Start();
    mWorker.AddTask(std::make_shared<OpenConnectionTask>(path));
}

void DBThreadHelper::UnInit() {
    mWorker.AddTask(std::make_shared<CloseConnectionTask>());
}

template <class SqlTask>
std::shared_ptr<SqlTask> DBThreadHelper::Post(lua_State* L, const std::string& sql, int handler, int tableIndex) {
    if (!mWorker.IsRunning() || tableIndex <= 0 || !lua_istable(L, tableIndex)) {
        ReleaseHandler(handler);
        return nullptr;
    }
    auto task = std::make_shared<SqlTask>(sql, ReadParameters(L, tableIndex), handler,
                                          [this](std::shared_ptr<Task> done) { OnCallback(std::move(done)); });
    mWorker.AddTask(task);
    return task;
}

void DBThreadHelper::PostTask(lua_State* L, const std::string& sql, int handler, int tableIndex) {
    Post<SimpleSqlTask>(L, sql, handler, tableIndex);
}

void DBThreadHelper::PostQueryTask(lua_State* L, const std::string& sql, int handler, int tableIndex) {
    if (const auto query = Post<QueryTask>(L, sql, handler, tableIndex)) mPendingQueries[query.get()] = query;
}

void DBThreadHelper::CancelAllQueryTask() {
    for (const auto& pending : mPendingQueries) pending.second->Cancel();
}

void DBThreadHelper::OnCallback(std::shared_ptr<Task> task) {
    const std::lock_guard lock(mFinishedMutex);
    mFinished.push_back(std::move(task));
}

std::vector<std::shared_ptr<Task>> DBThreadHelper::TakeFinished() {
    const std::lock_guard lock(mFinishedMutex);
    return std::exchange(mFinished, {});
}

void DBThreadHelper::OnTick(int) {
    // What finishes meanwhile waits for the next tick, or a handler that posts again could hold the frame for ever.
    for (const std::shared_ptr<Task>& task : TakeFinished()) {
        if (!task->IsCanceled()) task->OnDone();
        ReleaseHandler(task->GetHandler());
        mPendingQueries.erase(task.get());
    }
}

}  // namespace SqliteDataBase
