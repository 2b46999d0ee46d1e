#pragma once
// A linked vertex + fragment program and its uniform locations.
#include <string>
#include <unordered_map>

#include "platform/render/gl/gl.h"

namespace engine::gl {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; on failure returns false with the compiler's log.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error);
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name);
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine::gl
