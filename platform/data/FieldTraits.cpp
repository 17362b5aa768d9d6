/*
 * Turns parsed JSON into field values and finds the components that references name. ReadRecord
 * matches each key to a registered field and hands the value to that field's read function; the
 * readers for colors, curves, gradients and layer masks get their numbers from ReadNumber and
 * ReadInteger, which hold the range checks. A PathScope is opened around each key or element, so
 * that an error can tell where it happened. The code relies on Fail and Expected throwing: the
 * lines after them use the value as already checked.
 */
#include "platform/data/FieldTraits.h"

#include <cmath>
#include <cstdio>

namespace vesk {
namespace {

// A number as an error shows it: up to seven significant digits, as a float holds ("1e+09", "0.05").
std::string NumberText(double value) {
    // Room enough: the longest finite form, like -1.234567e+308, takes 14 characters and the
    // closing NUL.
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", value);
    return text;
}

} // namespace

const RecordType* FindRecordType(std::type_index type) { return TypeRegistry::Get().Find(type); }
const EnumType* FindEnumType(std::type_index type) { return TypeRegistry::Get().FindEnum(type); }

void ReadRecord(const RecordType& type, const Json& j, void* owner, ReadContext& ctx) {
    if (!j.is_object()) ctx.Expected("an object of " + type.name + " fields", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Opened before the lookup, so that an unknown key is also reported at its own place.
        PathScope scope(ctx, it.key());
        const FieldInfo* f = type.FindField(it.key());
        if (!f) ctx.Fail("unknown field \"" + it.key() + "\" of " + type.name);
        // Fields are read in the order the JSON object iterates, and those read before a failing
        // one keep their new values.
        f->read(it.value(), owner, ctx);
    }
}

void RemapRecord(const RecordType& type, void* owner, const RemapTable& table) { type.RemapFields(owner, table); }

std::string ResolveComponent(GameObject& go, const std::string& typeName, const std::function<bool(Component*)>& match,
                             const std::function<void(Component*)>& assign, const std::string& wanted) {
    const RecordType* named = nullptr;
    if (!typeName.empty()) {
        // Looked up before the search, so a misspelled or non-component name gets its own error
        // instead of "has no".
        named = TypeRegistry::Get().Find(typeName);
        if (!named || named->kind != RecordKind::Component) return "unknown component type \"" + typeName + "\"";
    }
    for (const auto& c : go.Components()) {
        // A derived type satisfies the name too. With a name given, a component without a type
        // record is passed over; without one, `match` alone decides.
        if (named && !(c->Type() && c->Type()->IsA(*named))) continue;
        if (!match(c.get())) continue;
        assign(c.get());
        return "";
    }
    // With both names the text reads "has no A usable as B"; with no type name given it is just
    // "has no B".
    return "object '" + go.Name() + "' has no " + (named ? named->name : wanted) +
           (named && !wanted.empty() ? " usable as " + wanted : "");
}

float ReadNumber(const Json& j, ReadContext& c) {
    if (!j.is_number()) c.Expected("a number", j);
    // Converting a double beyond the float range is undefined; the parser yields only finite numbers.
    const double value = j.get<double>();
    // Written as a negated "<=" so that NaN, for which every comparison is false, would fail as
    // well.
    if (!(std::abs(value) <= static_cast<double>(std::numeric_limits<float>::max())))
        c.Fail("expected a number within the float range (about -3.4e+38..3.4e+38), got " + NumberText(value));
    return static_cast<float>(value);
}

std::int64_t ReadInteger(const Json& j, ReadContext& c, std::int64_t least, std::int64_t most, const char* what) {
    const std::string range = std::to_string(least) + ".." + std::to_string(most);
    if (!j.is_number_integer()) c.Expected(what ? std::string(what) + " " + range : "an integer", j);
    // Read as 64 bits and compared, so that a value the field cannot hold is refused, never wrapped.
    const bool huge = j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // An unsigned value above the signed maximum would wrap in this conversion:
    // 18446744073709551615 would come out as -1 and could pass the range check. The 0 is never
    // returned, since `huge` fails below.
    const std::int64_t value = huge ? 0 : j.get<std::int64_t>();
    if (huge || value < least || value > most)
        c.Fail("expected " + (what ? std::string(what) + " " : std::string("an integer in ")) + range + ", got " + j.dump());
    return value;
}

void ReadAssetPath(const Json& j, std::string& path, const char* kind, ReadContext& c) {
    FieldTraits<std::string>::Read(j, path, c);
    c.CheckAssetPath(path, kind);
}

void CheckWithin(double value, const Within& range, ReadContext& c) {
    // Both ends are included, and NaN fails both comparisons and so ends in the error.
    if (value >= range.least && value <= range.most) return;
    c.Fail("expected a number in " + NumberText(range.least) + ".." + NumberText(range.most) + ", got " + NumberText(value));
}

void ReadFloats(const Json& j, ReadContext& c, float* out, size_t count, const char* expected) {
    if (!j.is_array() || j.size() != count) c.Expected(expected, j);
    for (size_t i = 0; i < count; ++i) {
        PathScope scope(c, i);
        // `out` needs room for `count` floats; when an element fails, the ones before it have
        // already been written.
        out[i] = ReadNumber(j[i], c);
    }
}

void FieldTraits<Color>::Read(const Json& j, Color& v, ReadContext& c) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) c.Expected("[r, g, b] or [r, g, b, a]", j);
    // The last 1 is the alpha that a three-number color keeps. `v` is set only after all numbers
    // are read, so a failure leaves it alone.
    float f[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope scope(c, i);
        f[i] = ReadNumber(j[i], c);
    }
    v = Color(f[0], f[1], f[2], f[3]);
}

void FieldTraits<AnimationCurve>::Read(const Json& j, AnimationCurve& v, ReadContext& c) {
    if (!j.is_array()) c.Expected("an array of keys [time, value] or [time, value, inTangent, outTangent]", j);
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope scope(c, i);
        const Json& k = j[i];
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            c.Expected("a key [time, value] or [time, value, inTangent, outTangent]", k);
        // Tangents left out stay 0: [0.5, 2] gives the key {0.5, 2, 0, 0}.
        float f[4] = {0, 0, 0, 0};
        for (size_t n = 0; n < k.size(); ++n) {
            PathScope inner(c, n);
            f[n] = ReadNumber(k[n], c);
        }
        keys.push_back({f[0], f[1], f[2], f[3]});
    }
    v = AnimationCurve(std::move(keys));
}

void FieldTraits<Gradient>::Read(const Json& j, Gradient& v, ReadContext& c) {
    if (!j.is_object()) c.Expected("{\"colors\": [[time, r, g, b], ...], \"alphas\": [[time, a], ...]}", j);
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    // The gradient is built anew, not merged into `v`: a key left out means an empty list, or
    // Blend for the mode, whatever `v` held before.
    Gradient::Mode mode = Gradient::Mode::Blend;
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope scope(c, it.key());
        const Json& a = it.value();
        if (it.key() == "colors") {
            if (!a.is_array()) c.Expected("an array of [time, r, g, b]", a);
            for (size_t i = 0; i < a.size(); ++i) {
                PathScope inner(c, i);
                float f[4];
                ReadFloats(a[i], c, f, 4, "[time, r, g, b]");
                // JSON puts the time first, the key struct puts it last: [0.5, 1, 0, 0] becomes
                // Color(1, 0, 0) at time 0.5. The alpha keys below are swapped the same way.
                colors.push_back({Color(f[1], f[2], f[3]), f[0]});
            }
        } else if (it.key() == "alphas") {
            if (!a.is_array()) c.Expected("an array of [time, alpha]", a);
            for (size_t i = 0; i < a.size(); ++i) {
                PathScope inner(c, i);
                float f[2];
                ReadFloats(a[i], c, f, 2, "[time, alpha]");
                alphas.push_back({f[1], f[0]});
            }
        } else if (it.key() == "mode") {
            if (a == "Blend") mode = Gradient::Mode::Blend;
            else if (a == "Fixed") mode = Gradient::Mode::Fixed;
            else c.Fail("expected \"Blend\" or \"Fixed\"");
        } else {
            c.Fail("unknown gradient key \"" + it.key() + "\" (expected colors, alphas or mode)");
        }
    }
    v = Gradient(std::move(colors), std::move(alphas), mode);
}

void FieldTraits<LayerMask>::Read(const Json& j, LayerMask& v, ReadContext& c) {
    if (!j.is_array()) c.Expected("an array of layer numbers 0..31", j);
    uint32_t bits = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope scope(c, i);
        // The 0..31 limit also keeps the shift within the 32 bits of the mask. [0, 3] gives 1 | 8
        // = 9, and a layer listed twice changes nothing.
        bits |= 1u << ReadInteger(j[i], c, 0, 31, "a layer number");
    }
    v = LayerMask(bits);
}

} // namespace vesk
