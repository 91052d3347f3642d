// Tint pass: the texture's colour pulled towards u_blendColor by the weight u_alpha
// (0 leaves the sprite unchanged, 1 paints it fully in the blend colour). The texel's own
// alpha is kept, so the tint never spills outside the sprite's shape.
#ifdef GL_ES
precision mediump float;
#endif

varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;

uniform sampler2D u_texture;
uniform vec4 u_blendColor;
uniform float u_alpha;

void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord) * v_color;
    float w = clamp(u_alpha, 0.0, 1.0) * u_blendColor.a;
    // the texture is premultiplied: blend in premultiplied space to keep edges clean
    vec3 tint = u_blendColor.rgb * texel.a;
    gl_FragColor = vec4(mix(texel.rgb, tint, w), texel.a);
}
