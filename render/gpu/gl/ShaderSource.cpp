/*
 * Collects shader text, attribute locations and sampler units, then turns them into a GL program
 * in one step. Each stage's state decides how its text is put together and whether the program
 * gets a constant table. Linking uses up the attribute and sampler records but leaves the stage
 * text in place.
 */
#include "render/gpu/gl/ShaderSource.h"

namespace lumio {

namespace {

// Stages out of range are dropped silently here, whereas the text methods index with at() and
// throw; a stage of -1 becomes a huge size_t and throws too.
bool shaderStageValid(int32_t stage) { return stage == 0 || stage == 1; }

}  // namespace

void ShaderSource::addNamedValue(int32_t stage, int32_t value, const char* name) {
    if (shaderStageValid(stage)) stages_[static_cast<size_t>(stage)].namedValues.emplace_back(value, name);
}

void ShaderSource::bindAttribute(int32_t location, const char* name) { attributes_.emplace_back(location, name); }

void ShaderSource::addSampler(int32_t unit, const char* name, int32_t group) {
    if (group == 0 || group == 1) samplerGroups_[static_cast<size_t>(group)].emplace_back(unit, name);
}

void ShaderSource::addDeclarations(int32_t stage, const char* text) {
    Stage& s = stages_.at(static_cast<size_t>(stage));
    s.declarations += text;
    // Only an empty stage changes state, so a Translated or Complete mark survives later
    // additions.
    if (s.state == StageState::Empty) s.state = StageState::Assembled;
}

void ShaderSource::addBody(int32_t stage, const char* text) {
    Stage& s = stages_.at(static_cast<size_t>(stage));
    s.body += text;
    if (s.state == StageState::Empty) s.state = StageState::Assembled;
}

void ShaderSource::setCompleteSource(int32_t stage, const char* text) {
    Stage& s = stages_.at(static_cast<size_t>(stage));
    s.declarations.clear();
    s.body = text;
    s.state = StageState::Complete;
}

void ShaderSource::markTranslated(int32_t stage) { stages_.at(static_cast<size_t>(stage)).state = StageState::Translated; }

// Named values, attribute bindings and sampler records stay.
void ShaderSource::clear() {
    for (Stage& s : stages_) {
        s.declarations.clear();
        s.body.clear();
        s.state = StageState::Empty;
    }
}

std::string ShaderSource::stageText(int32_t stage) const {
    const Stage& s = stages_.at(static_cast<size_t>(stage));
    switch (s.state) {
        case StageState::Empty: return {};
        // The terminating NUL counts in the string's size, so only an Empty stage gives an empty
        // string, which is what link() tests for. Declarations "A" and body "B" give 18
        // characters, NUL included.
        case StageState::Complete: return s.body + std::string(1, '\0');
        case StageState::Assembled:
        case StageState::Translated: break;
    }
    std::string text = s.declarations;
    text += "void main() {\n";
    text += s.body;
    text += "}";
    text.push_back('\0');
    return text;
}

std::unique_ptr<GLShaderProgram> ShaderSource::link() {
    auto program = std::make_unique<GLShaderProgram>();
    const bool translated = stages_[0].state == StageState::Translated || stages_[1].state == StageState::Translated;
    if (translated) program->setLocationCacheEnabled(false);
    program->setSources(stageText(kVertexStage), stageText(kFragmentStage));
    // One stage with text is enough to go on. With none, the attribute and sampler records are
    // kept for a later link().
    if (!program->vertexSource().empty() || !program->fragmentSource().empty()) {
        // Results are not checked here: a failed program still comes back, and sets nothing.
        (void)program->compileAndLink(attributes_);
        (void)program->use();
        for (size_t group : {size_t{1}, size_t{0}}) {
            for (const ShaderNamedValue& sampler : samplerGroups_[group]) {
                // The record's name lives only in this builder: look it up without caching.
                program->setLocationCacheEnabled(false);
                (void)program->setUniform1i(sampler.name, sampler.value);
                // Caching comes back only for untranslated programs; translated ones keep it off.
                program->setLocationCacheEnabled(!translated);
            }
            samplerGroups_[group].clear();
        }
        attributes_.clear();
        if (translated) program->buildConstantTable();
    }
    return program;
}

}  // namespace lumio
