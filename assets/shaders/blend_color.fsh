// Tint pass: the texture's colour pulled towards u_blendColor by the weight u_alpha
// (0 leaves the sprite unchanged, 1 paints it fully in the blend colour). Textures are
// premultiplied, so the tint is scaled by the texel's alpha and the edges stay clean.
#ifdef GL_ES
precision mediump float;
#endif

varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;

uniform sampler2D u_texture;
uniform lowp vec4 u_blendColor;
uniform lowp float u_alpha;

void main()
{
    lowp vec4 texel = v_color * texture2D(u_texture, v_texCoord);
    lowp float w = clamp(u_alpha, 0.0, 1.0);
    gl_FragColor = vec4(mix(texel.rgb, u_blendColor.rgb * texel.a, w), texel.a);
}
