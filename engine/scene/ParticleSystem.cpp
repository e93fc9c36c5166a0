/*
 * Turns JSON particle files into definitions and runs the emitters built from them. Creating an
 * emitter by file name goes through a shared cache, so a name is read and parsed once, and each
 * emitter then works on its own copy of the definition. Every update first emits new particles,
 * then ages and moves all of them, the newborn included, and draw only reads the result. The
 * emission budget, elapsed time and active flag tie update to resetSystem and stopSystem.
 */
#include "scene/ParticleSystem.h"
#include "base/Create.h"
#include "base/FrameClock.h"

#include "base/Log.h"
#include "base/Random.h"
#include "cache/TextureCache.h"
#include "data/JsonDocument.h"
#include "data/JsonReader.h"
#include "files/FileUtils.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>

namespace engine {
namespace {

constexpr size_t kMaxFileBytes = 1u << 20;

// -1 .. 1 from the cosmetic stream: particles never move the game's own random numbers.
float random11() {
    // 1073741824 is 2^30, so a draw of 0 gives -1, 2^30 gives 0 and 2^31 gives 1.
    return float(Random::cosmetic()) / 1073741824.0f - 1.0f;
}

// Keyed by the file name exactly as passed to create. An empty optional records a file that could
// not be read or parsed, so a bad name is not tried again until the cache is cleared.
std::map<std::string, std::optional<ParticleSystem::Definition>>& definitionCache() {
    static std::map<std::string, std::optional<ParticleSystem::Definition>> cache;
    return cache;
}

// The soft round dot drawn when a file names no picture.
Texture* dotTexture() {
    // The static reference is built on the first call and keeps the dot alive for every emitter
    // that shares it.
    static RefPtr<Texture> dot = [] {
        PlaceholderLook look;
        look.width = look.height = 32;
        look.shape = PlaceholderLook::Shape::Circle;
        look.fill = {255, 255, 255, 255};
        look.border = {255, 255, 255, 0};
        return RefPtr<Texture>(Texture::createFromPlaceholder("(particle dot)", look));
    }();
    return dot.get();
}

// Reads the members of one particle file, each checked for type and range.
class Reader : public JsonReader {
public:
    Reader(const rapidjson::Value& root, const std::string& file, std::string& error) : JsonReader(file, error), root_(root) {}

    bool number(const char* key, float& out, double lo, double hi) { return JsonReader::number(root_, key, "", out, lo, hi); }

    // `n` numbers, each from `lo` to `hi`; `shape` names them.
    bool numbers(const char* key, float* out, rapidjson::SizeType n, double lo, double hi, const char* shape) {
        // An absent key counts as success and leaves `out` alone, which is how the defaults in
        // Definition survive a file that doesn't mention them.
        const rapidjson::Value* v = find(root_, key);
        if (!v) return true;
        if (!v->IsArray() || v->Size() != n) return fail(key, std::string("expected ") + shape);
        for (rapidjson::SizeType i = 0; i < n; ++i) {
            const auto& e = (*v)[i];
            if (!e.IsNumber() || !std::isfinite(e.GetDouble()) || e.GetDouble() < lo || e.GetDouble() > hi) {
                return fail(index(key, i), "expected a number from " + show(lo) + " to " + show(hi));
            }
            // Elements are stored as they pass, so a failure further on leaves `out` partly
            // written. Callers need a scratch target, as vec2 and parseDefinition have.
            out[i] = float(e.GetDouble());
        }
        return true;
    }

    bool vec2(const char* key, Vec2& out, double limit) {
        // Seeded with the current value, so that an absent key writes the same value back.
        float xy[2] = {out.x, out.y};
        if (!numbers(key, xy, 2, -limit, limit, "[x, y]")) return false;
        out = {xy[0], xy[1]};
        return true;
    }

    bool color(const char* key, std::array<float, 4>& out) {
        return numbers(key, out.data(), 4, 0, 255, "[red, green, blue, alpha], each 0 to 255");
    }

    bool text(const char* key, std::string& out, std::initializer_list<const char*> allowed = {}) {
        const rapidjson::Value* v = find(root_, key);
        if (!v) return true;
        if (!v->IsString()) return fail(key, "expected a string");
        // Built with the explicit length, so a string holding a NUL character is not cut short and
        // can't pass as one of the allowed words.
        std::string s(v->GetString(), v->GetStringLength());
        if (allowed.size() &&
            std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return s == a; }) == allowed.end()) {
            std::string list;
            for (const char* a : allowed) list += std::string(list.empty() ? "" : " or ") + "\"" + a + "\"";
            return fail(key, "expected " + list);
        }
        if (s.size() > 1024) return fail(key, "name too long");
        out = s;
        return true;
    }

private:
    // Only a reference: the parsed document must outlive the reader.
    const rapidjson::Value& root_;
};

} // namespace

// Fills a local definition and copies it to `out` only after every check has passed, so a failed
// parse leaves the caller's value as it was.
bool ParticleSystem::parseDefinition(const std::string& text, const std::string& fileName, Definition& out, std::string& error) {
    error.clear();
    JsonDocument doc;
    if (!doc.parse(text, fileName)) {
        error = doc.error();
        return false;
    }
    const auto& root = doc.root();
    Reader r(root, fileName, error);
    // A new setting needs an entry here as well as a read in the chain below, otherwise
    // checkMembers rejects files that use it.
    static constexpr std::string_view kKeys[] = {"format",           "texture",
                                                 "maxParticles",     "emissionRate",
                                                 "duration",         "life",
                                                 "lifeVariance",     "speed",
                                                 "speedVariance",    "angle",
                                                 "angleVariance",    "gravity",
                                                 "radialAccel",      "radialAccelVariance",
                                                 "tangentialAccel",  "tangentialAccelVariance",
                                                 "startColor",       "startColorVariance",
                                                 "endColor",         "endColorVariance",
                                                 "startSize",        "startSizeVariance",
                                                 "endSize",          "endSizeVariance",
                                                 "startSpin",        "startSpinVariance",
                                                 "endSpin",          "endSpinVariance",
                                                 "positionVariance", "blend",
                                                 "positionType",     "comment"};
    if (!r.object(root, "$") || !r.checkMembers(root, "", kKeys, "unknown key (keys starting with \"_\" are free for notes)")) {
        return false;
    }
    Definition d;
    std::string format, blend = "normal", positionType = "free";
    float maxParticles = float(d.maxParticles);
    // Presence has to be noted separately, because 0 is a valid end spin and can't stand for "not
    // given".
    d.hasEndSpin = root.HasMember("endSpin");
    // The && chain stops at the first bad member, so later ones are not looked at. maxParticles is
    // read as a float and converted after the whole-number check.
    bool ok = r.text("format", format, {"zqv-particles-1"}) && r.text("texture", d.texture) &&
              r.number("maxParticles", maxParticles, 1, kMaxParticles) && r.number("emissionRate", d.emissionRate, 0, 100000) &&
              r.number("duration", d.duration, -1, 3600) && r.number("life", d.life, 0, 3600) &&
              r.number("lifeVariance", d.lifeVariance, 0, 3600) && r.number("speed", d.speed, -100000, 100000) &&
              r.number("speedVariance", d.speedVariance, 0, 100000) && r.number("angle", d.angle, -36000, 36000) &&
              r.number("angleVariance", d.angleVariance, 0, 36000) && r.vec2("gravity", d.gravity, 1e6) &&
              r.number("radialAccel", d.radialAccel, -1e6, 1e6) &&
              r.number("radialAccelVariance", d.radialAccelVariance, 0, 1e6) &&
              r.number("tangentialAccel", d.tangentialAccel, -1e6, 1e6) &&
              r.number("tangentialAccelVariance", d.tangentialAccelVariance, 0, 1e6) && r.color("startColor", d.startColor) &&
              r.color("startColorVariance", d.startColorVariance) && r.color("endColor", d.endColor) &&
              r.color("endColorVariance", d.endColorVariance) && r.number("startSize", d.startSize, 0, 4096) &&
              r.number("startSizeVariance", d.startSizeVariance, 0, 4096) && r.number("endSize", d.endSize, -1, 4096) &&
              r.number("endSizeVariance", d.endSizeVariance, 0, 4096) && r.number("startSpin", d.startSpin, -1e6, 1e6) &&
              r.number("startSpinVariance", d.startSpinVariance, 0, 1e6) && r.number("endSpin", d.endSpin, -1e6, 1e6) &&
              r.number("endSpinVariance", d.endSpinVariance, 0, 1e6) && r.vec2("positionVariance", d.positionVariance, 100000) &&
              r.text("blend", blend, {"normal", "additive"}) && r.text("positionType", positionType, {"free", "relative"});
    if (!ok) return false;
    // vec2 accepts a range symmetric around 0, so negative amounts get this far and are refused
    // here.
    if (d.positionVariance.x < 0 || d.positionVariance.y < 0) return r.fail("positionVariance", "expected amounts of 0 or more");
    if (maxParticles != std::floor(maxParticles)) return r.fail("maxParticles", "expected a whole number");
    // The range check lets through everything from -1 up; this refuses values in between such as
    // -0.5.
    if (d.duration < 0 && d.duration != -1) return r.fail("duration", "expected -1 (forever) or 0 seconds or more");
    d.maxParticles = int(maxParticles);
    d.additive = blend == "additive";
    d.positionType = positionType == "relative" ? PositionType::Relative : PositionType::Free;
    out = d;
    return true;
}

void ParticleSystem::clearDefinitionCache() {
    definitionCache().clear();
}

ParticleSystem* ParticleSystem::create(const std::string& particleFile) {
    auto& cache = definitionCache();
    auto it = cache.find(particleFile);
    if (it == cache.end()) {
        std::optional<Definition> parsed;
        if (auto text = FileUtils::shared().getStringFromFile(particleFile, kMaxFileBytes)) {
            Definition d;
            std::string error;
            if (parseDefinition(*text, particleFile, d, error))
                parsed = d;
            else
                logError(error);
        }
        // Stored even when parsing failed, so the error is logged once rather than on each create.
        it = cache.emplace(particleFile, parsed).first;
    }
    return it->second ? createWithDefinition(*it->second) : nullptr;
}

ParticleSystem* ParticleSystem::createWithDefinition(const Definition& definition) {
    return initAndAutorelease(new ParticleSystem(), [&](ParticleSystem* o) { return o->initWithDefinition(definition); });
}

bool ParticleSystem::initWithDefinition(const Definition& definition) {
    if (!Node::init()) return false;
    def_ = definition;
    // Definitions can also be built in code without passing through parseDefinition, so the count
    // is limited again here.
    def_.maxParticles = std::clamp(def_.maxParticles, 1, kMaxParticles);
    texture_ = def_.texture.empty() ? nullptr : TextureCache::shared().addImage(def_.texture);
    if (!texture_) texture_ = dotTexture();
    particles_.clear();
    resetSystem();
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate(); // from entering on: an emitter off the stage does not step
}

// Clearing the elapsed time lets a finite duration run in full again, and clearing the budget
// drops any fraction of a particle saved from before.
void ParticleSystem::resetSystem() {
    particles_.clear();
    active_ = true;
    elapsed_ = 0;
    emitBudget_ = 0;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitBudget_ = 0;
}

// The order and number of random11 calls decide what a fixed seed produces: adding, removing or
// moving one changes this particle and all those after it. The braces around the offset guarantee
// that x is drawn before y.
void ParticleSystem::emit(Vec2 origin) {
    const Definition& d = def_;
    Particle p;
    p.origin = origin;
    p.offset = {d.positionVariance.x * random11(), d.positionVariance.y * random11()};
    // A variance larger than the life could give a negative time: life 1 with variance 2 reaches
    // -1. A particle with time 0 is removed in the same update that emitted it.
    p.timeToLive = std::max(0.0f, d.life + d.lifeVariance * random11());
    float angle = (d.angle + d.angleVariance * random11()) * std::numbers::pi_v<float> / 180.0f;
    float speed = d.speed + d.speedVariance * random11();
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.radialAccel = d.radialAccel + d.radialAccelVariance * random11();
    p.tangentialAccel = d.tangentialAccel + d.tangentialAccelVariance * random11();
    // Keeps the divisions below finite when the particle has no time to live.
    float life = std::max(p.timeToLive, 1e-6f);
    for (size_t i = 0; i < 4; ++i) {
        float start = std::clamp(d.startColor[i] + d.startColorVariance[i] * random11(), 0.0f, 255.0f);
        float end = std::clamp(d.endColor[i] + d.endColorVariance[i] * random11(), 0.0f, 255.0f);
        p.color[i] = start;
        // Change per second: a channel going from 255 to 0 over 2 seconds gets -127.5.
        p.deltaColor[i] = (end - start) / life;
    }
    p.size = std::max(0.0f, d.startSize + d.startSizeVariance * random11());
    // With a negative end size deltaSize stays 0, and no random number is drawn for it.
    if (d.endSize >= 0) {
        float end = std::max(0.0f, d.endSize + d.endSizeVariance * random11());
        p.deltaSize = (end - p.size) / life;
    }
    p.spin = d.startSpin + d.startSpinVariance * random11();
    if (d.hasEndSpin) p.deltaSpin = (d.endSpin + d.endSpinVariance * random11() - p.spin) / life;
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    const Definition& d = def_;
    if (active_) {
        // Without a given rate, emission refills the emitter once per lifetime: 100 particles with
        // a life of 2 seconds give 50 per second. With a life of 0 the rate is high enough for one
        // frame's step to supply maxParticles.
        float rate = d.emissionRate >= 0
                         ? d.emissionRate
                         : (d.life > 0 ? float(d.maxParticles) / d.life : float(d.maxParticles) * FrameClock::kFramesPerSecond);
        int room = d.maxParticles - int(particles_.size());
        // A full emitter adds nothing to its budget, so no backlog builds up while it waits for
        // particles to die.
        if (room > 0) {
            // Carries fractions between frames. At 50 per second and a step of 1/60 the budget
            // goes to 0.83 and emits none, then to 1.67 and emits one, keeping 0.67. The cap
            // bounds what a long step can add.
            emitBudget_ = std::min(emitBudget_ + rate * dt, float(d.maxParticles) + 1);
            int count = std::min(room, int(emitBudget_));
            emitBudget_ -= float(count);
            if (count > 0) {
                // Free particles remember where in the world the emitter was when they were born.
                Vec2 origin =
                    d.positionType == PositionType::Free ? getNodeToWorldTransform().apply(getAnchorPointInPoints()) : Vec2{};
                for (int i = 0; i < count; ++i) emit(origin);
            }
        }
        elapsed_ += dt;
        // Checked after emitting, so a duration of 0 still gets one step of particles. The small
        // tolerance absorbs rounding in the summed time, which could otherwise cost an extra
        // frame.
        if (d.duration >= 0 && elapsed_ >= d.duration - 1e-6f) stopSystem();
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap and `i` stays put, so the moved one is stepped in
            // this pass too. Removal is cheap this way, but the vector, and with it the drawing
            // order, does not stay in order of birth.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        Vec2 radial = p.offset.normalized();
        // The radial direction turned 90 degrees counter-clockwise: (1, 0) becomes (0, 1).
        Vec2 tangential{-radial.y, radial.x};
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + d.gravity;
        // Velocity changes before the offset uses it; swapping the two lines would alter every
        // path.
        p.velocity += accel * dt;
        p.offset += p.velocity * dt;
        for (size_t c = 0; c < 4; ++c) p.color[c] = std::clamp(p.color[c] + p.deltaColor[c] * dt, 0.0f, 255.0f);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.spin += p.deltaSpin * dt;
        ++i;
    }
    // Keep this last: leaving the parent can release the final reference to the node, so no member
    // may be touched afterwards.
    if (!active_ && particles_.empty() && autoRemove_) removeFromParent();
}

void ParticleSystem::draw(Renderer& renderer, const RenderState& state) {
    if (particles_.empty() || !texture_ || state.opacity == 0) return;
    // Renderers without this interface give null and draw additive particles with their normal
    // blending.
    auto* blending = dynamic_cast<BlendingRenderer*>(&renderer);
    if (blending && def_.additive) blending->setAdditiveBlending(true);
    Size texSize = texture_->getContentSize();
    float side = std::max(texSize.width, texSize.height);
    Rect source(0, 0, texSize.width, texSize.height);
    bool relative = def_.positionType == PositionType::Relative;
    for (const Particle& p : particles_) {
        float alpha = p.color[3] * float(state.opacity) / 255.0f;
        if (p.size <= 0 || alpha < 0.5f || side <= 0) continue;
        // The longer side of the picture becomes the particle's size: a 64 x 32 picture at size 16
        // gets a scale of 0.25 and is drawn 16 x 8.
        float k = p.size / side;
        // Spin counts clockwise while the matrix turns counter-clockwise, hence the minus sign.
        float radians = -p.spin * std::numbers::pi_v<float> / 180.0f;
        float cs = p.spin == 0 ? 1 : std::cos(radians), sn = p.spin == 0 ? 0 : std::sin(radians);
        Vec2 at = p.position();
        AffineTransform t{cs * k, sn * k, -sn * k, cs * k, 0, 0};
        // Chosen so that the centre of the picture, after scaling and turning, lands exactly on
        // the particle's position.
        t.tx = at.x - (t.a * texSize.width / 2 + t.c * texSize.height / 2);
        t.ty = at.y - (t.b * texSize.width / 2 + t.d * texSize.height / 2);
        // Free particles already hold world positions from birth; applying the node's transform to
        // them would move them twice.
        if (relative) t = t.concat(state.world);
        Color4B tint{uint8_t(p.color[0] * state.color.r / 255), uint8_t(p.color[1] * state.color.g / 255),
                     uint8_t(p.color[2] * state.color.b / 255), uint8_t(std::lround(alpha))};
        renderer.drawTexture(*texture_, source, texSize, t, tint, false, false);
    }
    // Restores normal blending for whatever is drawn next. The early return above comes before the
    // switch, so it can't leave additive mode on.
    if (blending && def_.additive) blending->setAdditiveBlending(false);
}

} // namespace engine
