/*
 * Builds variants of one shader source by putting different #define lines before it, and hands the
 * right one to each draw. Start must come first, as it keeps the header that later builds need;
 * then each pass calls Begin once and Use before its draws. Use builds what is missing, binds the
 * program and sends it the pass's values if it does not hold them yet. A counter raised by Begin
 * and copied into each program tells whether it does.
 */
#include "backend/lit_programs.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"

namespace sky {
namespace {

// With FLAT the sky's and the sun's light leave as separate outputs, because the shadow is looked
// up per pixel and may dim only the sun's part. The mix by n.y gives a face looking up all of
// uAmbient, one looking down all of uGround and an upright wall half of each. The outputs under
// each #if must match the inputs of the fragment shader, which is compiled with the same defines.
const char* kLitVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProjection;
// A large receiver is drawn in parts by programs that differ in their fragment shaders only: each
// part must land on exactly the depth of the others.
invariant gl_Position;
out vec3 vShadow;
out vec3 vWorld;
#if FLAT
// A mesh whose every triangle has one normal and one colour is lit the same at each of its pixels
// as at its corners: the light is worked out here, three times a triangle instead of once a pixel.
// Only culled drawing uses these programs, so every face drawn faces the eye.
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGround;
out vec3 vSkyLit;   // what the sky and the ground give it
out vec3 vSunLit;   // what the sun adds where no shadow falls
out float vSlope;   // how steeply the sun meets it, for the shadow bias
out float vAlpha;
#else
out vec3 vNormal;
out vec4 vColor;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
#if FLAT
  vec4 base = aColor * uColor;
  vec3 n = normalize(uNormalMatrix * aNormal);
  float facing = dot(n, -uLightDirection);
  vSkyLit = base.rgb * mix(uGround, uAmbient, 0.5 + 0.5 * n.y);
  vSunLit = base.rgb * uLightColor * max(facing, 0.0);
  vSlope = 1.0 - facing;
  vAlpha = base.a;
#else
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
#endif
  // The light's projection is orthographic (w stays 1): the map coordinates interpolate exactly.
  vShadow = (uLightViewProjection * world).xyz * 0.5 + 0.5;
  gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(
in vec3 vShadow;
in vec3 vWorld;
#if FLAT
in vec3 vSkyLit;
in vec3 vSunLit;
in float vSlope;
in float vAlpha;
#else
in vec3 vNormal;
in vec4 vColor;
#endif
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGround;
uniform sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
// No branch: the map's outermost texels are always empty, so the clamped lookup of a point beside the
// map reads as lit, and one beyond its far end is brought back onto it.
float Lit(float slope) {
#if SHADOW
  // Hardware compare with linear filtering: a 2x2 percentage-closer lookup in one tap.
  float lit = texture(uShadowMap, vec3(vShadow.xy, min(vShadow.z, 1.0) - 0.0008 - 0.002 * slope));
  return mix(1.0, lit, uShadowOn);
#else
  return 1.0;
#endif
}
// sin(x) to within 0.001 in a few multiplies: a parabola and one correction. The waves run through
// it five times a pixel.
float Wave(float x) {
  float t = x * 0.15915494;
  t -= floor(t + 0.5);
  float s = 8.0 * t - 16.0 * t * abs(t);
  return 0.225 * (s * abs(s) - s) + s;
}
vec4 Hazed(vec3 c, float alpha) {
#if FOG
  float haze = clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 1.0), 0.0, 1.0) * uFog.z;
  return vec4(mix(c, uFogColor, haze), alpha);
#else
  return vec4(c, alpha);
#endif
}
void main() {
#if FLAT
  fragColor = Hazed(vSkyLit + vSunLit * Lit(vSlope), vAlpha);
#else
  vec4 base = vColor * uColor;
#if SHADING == 1
  // Unlit: the colour as it is, whatever the sun or the shadows do.
  fragColor = base;
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
#if SHADING == 2
  // Crossing swells fixed in the world tilt the normal, so the light falls on the water in soft
  // bands and the surface never reads as a painted floor; thin bright lines mark the crests.
  vec2 q = vWorld.xz;
  float a = Wave(q.x * 1.3 + Wave(q.y * 0.55) * 1.8);
  float b = Wave(q.y * 1.7 - q.x * 0.6 + Wave(q.x * 0.4) * 1.3);
  n = normalize(n + vec3(a * 0.16, 0.0, b * 0.16));
  float ridge = Wave(q.x * 2.6 + q.y * 1.9 + a * 1.4);
  float crest = smoothstep(0.93, 0.995, ridge) * (0.5 + 0.5 * b);
#endif
  float facing = dot(n, -uLightDirection);
  float diffuse = max(facing, 0.0);
  float light = Lit(1.0 - facing);
  light = diffuse > 0.0 ? light : 1.0;
#if SHADING == 2
  // Light scatters in water: a shadow on it is only half as dark.
  light = 0.5 + 0.5 * light;
#endif
  // Sky light from above, bounce light from the ground below.
  vec3 ambient = mix(uGround, uAmbient, 0.5 + 0.5 * n.y);
  vec3 c = base.rgb * (ambient + uLightColor * diffuse * light);
#if SHADING == 2
  // The glint of the sun where the tilted surface mirrors it toward the eye.
  vec3 toEye = normalize(uEye - vWorld);
  vec3 halfway = normalize(toEye - uLightDirection);
  // The 48th power by squarings: x^32 * x^16.
  float g2 = max(dot(n, halfway), 0.0);
  g2 *= g2;
  float g4 = g2 * g2, g8 = g4 * g4, g16 = g8 * g8;
  float glint = g16 * g16 * g16;
  c += uLightColor * (0.35 * glint * light);
  c = mix(c, vec3(0.85, 0.95, 1.0), crest * 0.35);
#endif
  fragColor = Hazed(c, base.a);
#endif
#endif
}
)";

}  // namespace

bool LitPrograms::Init(const char* header, std::string* error) {
  Start(header, false);
  return Finish(error);
}

// Only hands sources to the driver; no result is known until Finish, or until Use needs the
// program.
void LitPrograms::Start(const char* header, bool all) {
  header_ = header;
  // Unless all of them are asked for, the others are built when first drawn with: a scene uses a
  // few of them, and each one built before the first frame delays it.
  for (Program& p : programs_) {
    StartProgram(p);
    if (!all) break;
  }
}

// Only the first program decides the result, and its error goes to the caller. The others that
// were started are finished too, but a failure among them is just logged, so the rest still draw.
bool LitPrograms::Finish(std::string* error) {
  if (!FinishProgram(programs_[0], error)) return false;
  for (Program& p : programs_) {
    if (!p.shader.started()) continue;
    std::string why;
    if (!FinishProgram(p, &why)) LogUnbuilt(why);
  }
  return true;
}

// Works the variant out from the program's place in the array, the reverse of the sum in Use.
// Index 14 gives kind 14 % 4 = 2, fog 14 / 4 % 2 = 1 and, as 14 / 8 is 1 and not 0, no shadow
// lookup. The two must change together.
void LitPrograms::StartProgram(Program& p) const {
  const auto index = static_cast<size_t>(&p - programs_.data());
  const size_t kind = index % kKinds, fog = index / kKinds % 2, shadow = index / (2 * kKinds) == 0;
  // The flat kind has no MeshShading value of its own: it compiles as Lit with FLAT set.
  const size_t shading = kind == kFlatLit ? static_cast<size_t>(MeshShading::Lit) : kind;
  // The defines follow the header directly, so the header has to end with a line break.
  const std::string variant = header_ + "#define SHADING " + std::to_string(shading) + "\n#define FLAT " +
                              std::to_string(kind == kFlatLit) + "\n#define FOG " + std::to_string(fog) +
                              "\n#define SHADOW " + std::to_string(shadow) + "\n";
  // Set before the outcome is known, so a program that fails is neither built again nor logged
  // again at each draw.
  p.tried = true;
  p.shader.Start(variant.c_str(), kLitVertex, kLitFragment);
}

// Looks the locations up once, after the link. A uniform that a variant does not use gets -1,
// which GL ignores when it is set, so the same code serves every variant.
bool LitPrograms::FinishProgram(Program& p, std::string* error) const {
  if (!p.shader.Finish(error)) return false;
  const GlShader& g = p.shader;
  p.u.draw = DrawUniforms{g.Uniform("uModel"), g.Uniform("uNormalMatrix"), g.Uniform("uColor")};
  p.u.viewProjection = g.Uniform("uViewProjection");
  p.u.lightViewProjection = g.Uniform("uLightViewProjection");
  p.u.lightDirection = g.Uniform("uLightDirection");
  p.u.lightColor = g.Uniform("uLightColor");
  p.u.ambient = g.Uniform("uAmbient");
  p.u.ground = g.Uniform("uGround");
  p.u.shadowMap = g.Uniform("uShadowMap");
  p.u.shadowOn = g.Uniform("uShadowOn");
  p.u.eye = g.Uniform("uEye");
  p.u.fogColor = g.Uniform("uFogColor");
  p.u.fog = g.Uniform("uFog");
  p.built = true;
  return true;
}

// Raising the stamp makes every program's values out of date at once, without touching any of
// them.
void LitPrograms::Begin(const Frame& frame) {
  frame_ = frame;
  ++stamp_;
  // Other code may have bound its own program since the last pass, so the first Use has to bind
  // again.
  current_ = nullptr;
}

// The locations returned belong to the program now bound and hold until the next Use. Within a
// pass nothing else may bind a program, since a repeated Use of the same one skips the bind.
const LitPrograms::DrawUniforms* LitPrograms::Use(MeshShading shading, bool flatCorners, bool fog,
                                                  bool shadowed) {
  const size_t kind = flatCorners ? kFlatLit : static_cast<size_t>(shading);
  // Kind 2 with haze and without the shadow lookup is 2 + 4 + 8 = 14.
  Program& program = programs_[kind + (fog ? kKinds : 0) + (shadowed ? 0 : 2 * kKinds)];
  if (!program.tried) StartProgram(program);
  // Covers both a program started just above and one that Start began but nobody has finished;
  // asking for its result may wait for the driver.
  if (program.shader.started()) {
    std::string error;
    if (!FinishProgram(program, &error)) LogUnbuilt(error);
  }
  if (!program.built) return nullptr;
  if (&program != current_) {
    program.shader.Use();
    current_ = &program;
  }
  // The pass's light and view go to a program when it is first used after they were set.
  if (program.stamp != stamp_) {
    // glUniform calls write to the bound program, so this has to follow the bind above.
    SetFrameUniforms(program.u);
    program.stamp = stamp_;
  }
  return &program.u.draw;
}

void LitPrograms::LogUnbuilt(const std::string& error) {
  Log::Error("Renderer: a scene shader cannot be built (" + error + "); what it draws is left out.");
}

void LitPrograms::SetFrameUniforms(const Uniforms& u) const {
  const Frame& f = frame_;
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
  glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, glm::value_ptr(f.lightViewProjection));
  glUniform3fv(u.lightDirection, 1, glm::value_ptr(f.lightDirection));
  glUniform3f(u.lightColor, f.lightColor.r, f.lightColor.g, f.lightColor.b);
  glUniform3f(u.ambient, f.ambient.r, f.ambient.g, f.ambient.b);
  glUniform3fv(u.ground, 1, glm::value_ptr(f.ground));
  glUniform3fv(u.eye, 1, glm::value_ptr(f.eye));
  glUniform3fv(u.fogColor, 1, glm::value_ptr(f.fogColor));
  // Packed as the shader reads it: at a distance of 182.5, halfway from 45 to 320, the haze is 0.5
  // * 0.45 = 0.225.
  glUniform3f(u.fog, kHazeStart, kHazeEnd, kHazeAmount);
  // At 0 the shader's mix gives full light whatever the map holds, so shadows can be switched off
  // without another program.
  glUniform1f(u.shadowOn, f.shadows ? 1.0f : 0.0f);
  // The shadow map has to be bound to texture unit 0 when the meshes are drawn.
  glUniform1i(u.shadowMap, 0);
}

}  // namespace sky
