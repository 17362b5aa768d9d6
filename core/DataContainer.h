#pragma once

#include <string>
#include <type_traits>

#include "core/TrackableValue.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/storage/KeyValueStore.h"

namespace vesk {

/// A TrackableValue bound to a key of the save-game store: with auto-load every read asks the
/// store (the default when the key is absent); with auto-save every write is stored at once, also
/// when the value did not change. Element types: int, float, bool, std::string. The store is the
/// one open at each use, reached through the services given or the scene of the owning component.
template <class T>
class DataContainer : public TrackableValue<T> {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                      std::is_same_v<T, std::string>,
                  "stored values are int, float, bool or std::string");

public:
    /// A value stored through `services`, which must outlive it.
    DataContainer(const SceneServices& services, std::string key, T defaultValue, bool autoLoad = true,
                  bool autoSave = true)
        : TrackableValue<T>(defaultValue), _value(defaultValue), _key(std::move(key)), _defaultValue(defaultValue),
          _autoLoad(autoLoad), _autoSave(autoSave), services_(&services) {}
    /// A member of `owner`, stored through the services of the scene `owner` sits in; used only
    /// once `owner` is attached.
    DataContainer(const Component& owner, std::string key, T defaultValue, bool autoLoad = true,
                  bool autoSave = true)
        : TrackableValue<T>(defaultValue), _value(defaultValue), _key(std::move(key)), _defaultValue(defaultValue),
          _autoLoad(autoLoad), _autoSave(autoSave), owner_(&owner) {}

    T Value() override {
        if (_autoLoad) return Read();
        if (!_wasLoadedSinceInit) {
            Load();
            _wasLoadedSinceInit = true;
        }
        return _value;
    }

    void SetValue(T value) override {
        TrackableValue<T>::SetValue(value);
        _value = value;
        if (_autoSave) Save();
    }

    /// Writes the own copy under the key.
    void Save() {
        KeyValueStore& s = Store();
        if constexpr (std::is_same_v<T, int>) s.SetInt(kSaveStore, _key, _value);
        else if constexpr (std::is_same_v<T, float>) s.SetFloat(kSaveStore, _key, _value);
        else if constexpr (std::is_same_v<T, bool>) s.SetBool(kSaveStore, _key, _value);
        else s.SetString(kSaveStore, _key, _value);
    }
    /// Own copy = the stored value, or the default when absent.
    void Load() { _value = Read(); }
    /// Deletes the key; values in memory stay as they are.
    void Clear() { Store().DeleteKey(kSaveStore, _key); }

    const std::string& Key() const { return _key; }

private:
    KeyValueStore& Store() const {
        return (owner_ ? owner_->GetGameObject().GetScene().Services() : *services_).GetStore();
    }

    T Read() const {
        KeyValueStore& s = Store();
        if constexpr (std::is_same_v<T, int>) return s.GetInt(kSaveStore, _key, _defaultValue);
        else if constexpr (std::is_same_v<T, float>) return s.GetFloat(kSaveStore, _key, _defaultValue);
        else if constexpr (std::is_same_v<T, bool>) return s.GetBool(kSaveStore, _key, _defaultValue);
        else return s.GetString(kSaveStore, _key, _defaultValue);
    }

    T _value;
    std::string _key;
    T _defaultValue;
    bool _wasLoadedSinceInit = false;
    bool _autoLoad;
    bool _autoSave;
    const SceneServices* services_ = nullptr;
    const Component* owner_ = nullptr;
};

} // namespace vesk
