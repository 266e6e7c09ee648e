#!/usr/bin/env python3
"""Writes the Qtractor session of qtractor_test.sh: one audio track per plug-in format, each
holding the click clip, with the plug-in inserted and going to an output bus of its own, so that
each format can be recorded apart. The JACK transport drives the session: its transport mode "duplex" is Qtractor's Full (it reads
the mode as a bus mode).

  qtractor_session.py OUT.qtr CLIP.wav CLIP-FRAMES VST-SO LV2-URI STATE [INDEX=VALUE ...]
  qtractor_session.py --lv2-state SESSION.qtr      prints the LV2 plug-in's state in the session
INDEX=VALUE sets the VST 2.4 plug-in's parameter INDEX (0..1, as the host sees it). The LV2
plug-in's parameters are patch properties, which Qtractor 0.9.31 neither lists nor saves; it keeps
the plug-in's state, so the LV2 plug-in gets STATE, the plug-in's state as qvrender saves it
(--save-bank), the way Qtractor stores it: a pset:Preset in Turtle, compressed (qCompress) and in
base64, whose StateString is the state in JUCE's text encoding of binary data.
"""
import base64
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

# JUCE's MemoryBlock::toBase64Encoding: "SIZE." then 6 bits a character, least significant first.
JUCE_BASE64 = '.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+'


def juce_base64(data):
    chars = []
    padded = data + bytes(-len(data) % 3)
    for i in range(0, len(padded), 3):
        v = padded[i] | padded[i + 1] << 8 | padded[i + 2] << 16
        chars += [JUCE_BASE64[(v >> shift) & 63] for shift in (0, 6, 12, 18)]
    return '%d.%s' % (len(data), ''.join(chars[:(len(data) * 8 + 5) // 6]))


def qtractor_lv2_state(uri, state):
    turtle = ('@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n'
              '@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n'
              '@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n'
              '<urn:qtractor:state>\n\ta pset:Preset ;\n\tlv2:appliesTo <%s> ;\n'
              '\tstate:state [\n\t\t<%s:StateString> "%s"\n\t] .\n' % (uri, uri, juce_base64(state)))
    raw = turtle.encode()
    return base64.b64encode(struct.pack('>I', len(raw)) + zlib.compress(raw)).decode()


def el(parent, tag, text=None, **attrs):
    e = ET.SubElement(parent, tag, {k.replace('_', '-'): str(v) for k, v in attrs.items()})
    if text is not None:
        e.text = str(text)
    return e


def fields(parent, **values):
    for k, v in values.items():
        el(parent, k.replace('_', '-'), v)


def bus(engine, name, mode):
    b = el(engine, 'audio-bus', name=name, mode=mode)
    fields(b, monitor=0, channels=2, auto_connect=0)
    if mode != 'output':
        fields(b, input_gain=1, input_panning=0)
        el(b, 'input-connects')
    if mode != 'input':
        fields(b, output_gain=1, output_panning=0)
        el(b, 'output-plugins')
        el(b, 'output-connects')


def track(tracks, name, clip, frames, plugin_type, filename, params, configs):
    t = el(tracks, 'track', name=name, type='audio')
    fields(el(t, 'properties'), input_bus='Master', output_bus=name)
    fields(el(t, 'state'), mute=0, solo=0, record=0, monitor=0, gain=1, panning=0)
    fields(el(t, 'view'), height=96, background_color='#335577', foreground_color='#ffffff')
    el(t, 'controllers')
    c = el(el(t, 'clips'), 'clip', name='click')
    fields(el(c, 'properties'), name='click', start=0, offset=0, length=frames, gain=1)
    fields(el(c, 'audio-clip'), filename=clip, time_stretch=1, pitch_shift=1)
    p = el(el(t, 'plugins'), 'plugin', type=plugin_type)
    fields(p, filename=filename, index=0, label='QV-Delay ZT', activated=1)
    c = el(p, 'configs')
    for key, kind, value in configs:
        el(c, 'config', value, key=key, type=kind)
    values = el(p, 'params')
    for index, value in params:
        el(values, 'param', value, index=index)


def main(argv):
    if argv[1] == '--lv2-state':
        for config in ET.parse(argv[2]).iter('config'):
            if config.get('key') == 'urn:qtractor:state#key':
                raw = base64.b64decode(''.join(config.text.split()))
                print(zlib.decompress(raw[4:]).decode())
        return
    out, clip, frames, vst, lv2, state = argv[1:7]
    params = [tuple(a.split('=', 1)) for a in argv[7:]]
    with open(state, 'rb') as f:
        lv2_state = qtractor_lv2_state(lv2, f.read())
    root = ET.Element('session', name='qv', version='0.9.31')
    fields(el(root, 'properties'), description='', sample_rate=48000, tempo=120, ticks_per_beat=960, beats_per_bar=4,
           beat_divisor=2)
    audio = el(el(root, 'devices'), 'audio-engine')
    fields(el(audio, 'audio-control'), transport_mode='duplex', timebase=0)
    bus(audio, 'Master', 'duplex')
    bus(audio, 'VST', 'output')
    bus(audio, 'LV2', 'output')
    tracks = el(root, 'tracks')
    track(tracks, 'VST', clip, frames, 'VST', vst, params, [])
    track(tracks, 'LV2', clip, frames, 'LV2', lv2, [],
          [('urn:qtractor:state#key', 'urn:qtractor:state#type', lv2_state)])
    ET.indent(root, ' ')
    with open(out, 'w') as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE qtractorSession>\n'
                + ET.tostring(root, encoding='unicode') + '\n')


if __name__ == '__main__':
    main(sys.argv)
