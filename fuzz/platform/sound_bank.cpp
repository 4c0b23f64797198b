// Loads the input as a sound bank, both ways; plays every event of what loads, and unloads it.

#include <vector>

#include "SoundInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Platform::Sound;
    EventSystem& system = *Fuzz::System();
    for (const BankLoading loading : {BankLoading::kNormal, BankLoading::kNonBlocking}) {
        Bank* bank = nullptr;
        const Result result =
            system.LoadBankMemory(reinterpret_cast<const char*>(data), static_cast<int>(size), loading, &bank);
        if (result != kOk) {
            if (bank || (size && result != kBadFormat && result != kAlreadyLoaded)) std::abort();
            continue;
        }
        system.FlushCommands();  // A bank loaded without blocking is read now, and forgotten if it is damaged.
        if (loading == BankLoading::kNonBlocking) continue;
        int count = 0;
        if (bank->GetEventCount(&count) != kOk) std::abort();
        std::vector<EventDescription*> events(count);
        bank->GetEventList(events.data(), count, &count);
        std::vector<EventInstance*> instances;
        for (EventDescription* event : events) {
            char path[1000];
            int length = 0;
            if (event->GetPath(path, sizeof path, nullptr) != kOk || event->GetLength(&length) != kOk) std::abort();
            EventInstance* instance = nullptr;
            if (event->CreateInstance(&instance) != kOk || instance->Start() != kOk) std::abort();
            instances.push_back(instance);
        }
        Fuzz::MixSome();
        if (bank->Unload() != kOk) std::abort();
        for (EventInstance* instance : instances) instance->Release();
    }
    return 0;
}
