#!/usr/bin/env python3
"""Writes the options board and the effect templates under assets/scenes/templates/.

Layout units; the board hangs from the top of the screen when open (world y
8.26 = 826 layout units above the centre) and sits just above it when closed
(14.36). Colours are palette entries of the first map.
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), '..', 'assets', 'scenes', 'templates')


def write(path, doc):
    full = os.path.join(OUT, path + '.json')
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w') as f:
        json.dump(doc, f, indent=1)
        f.write('\n')


def rect(size, anchored=(0, 0), anchor=(0.5, 0.5), pivot=None):
    r = {'anchor': list(anchor), 'anchored': list(anchored), 'size': list(size)}
    if pivot:
        r['pivot'] = list(pivot)
    return r


def image(color, sprite='', raycast=True):
    c = {'type': 'Image', 'color': color}
    if sprite:
        c['sprite'] = sprite
    if not raycast:
        c['raycastTarget'] = False
    return c


def text(t, size, color, bold=False, alignment=None):
    c = {'type': 'Text', 'text': t, 'fontSize': size, 'color': color, 'raycastTarget': False}
    if bold:
        c['bold'] = True
    if alignment:
        c['alignment'] = alignment
    return c


def round_button(name, x, y, disc, icon, label=None, active=True, size=150):
    children = [{'name': 'Icon', 'rect': rect([size * 0.62, size * 0.62]),
                 'components': [image('palette:0:14', icon, raycast=False)]}]
    if label:
        children.append({'name': 'Label', 'rect': rect([260, 60], [0, -size / 2 - 44]),
                         'components': [text(label, 40, 'palette:0:15', bold=True)]})
    obj = {'name': name, 'rect': rect([size, size], [x, y]),
           'components': [image(disc, 'ui/disc'), {'type': 'Button'}],
           'children': [{'name': 'Shadow', 'rect': rect([size, size], [0, -10]),
                         'components': [image('#00000026', 'ui/disc', raycast=False)]}] + children}
    if not active:
        obj['active'] = False
    return obj


def toggle(name, x, y, on_icon, off_icon, label):
    return {'name': name, 'rect': rect([200, 260], [x, y]), 'children': [
        round_button('On', 0, 30, 'palette:0:15', on_icon, label),
        round_button('Off', 0, 30, 'palette:0:17', off_icon, label, active=False)]}


CREDITS = '\n'.join([
    '<b>TAMBLO</b>', '', 'an ice cube, a tower of glasses', 'and a bar that never closes', '', '',
    '<b>Game design</b>', 'The Tamblo team', '', '<b>Programming</b>', 'The Tamblo team', '',
    '<b>Art</b>', 'Flat shapes, warm palettes', '', '<b>Sound</b>', 'Synthesised on the spot', '',
    '<b>Cocktails tasted</b>', 'Martini, Tequila Sunrise,', 'B-52, Pink Lady, Deepsea Bomb,',
    'Bloody Mary, Blue Hawaii,', 'King Valle, Mai Tai', '', '', '<b>Thank you for playing!</b>', '',
    'Tap to go back'])

board = {'objects': [{'name': 'OptionBoard', 'rect': {'stretch': True}, 'components': [{
    'type': 'OptionBoard', 'TheBoard': './Board', 'OptionBlockItem': './BlockItem',
    'MuteButton': ['./Board/Sfx/On', './Board/Sfx/Off'],
    'MusicMuteButton': ['./Board/Music/On', './Board/Music/Off'],
    'RateUsButton': './Board/RateUs', 'CreditsPanel': './Credits'}], 'children': [
    {'name': 'BlockItem', 'active': False, 'rect': {'stretch': True},
     'components': [image('#0000002E')]},
    {'name': 'Board', 'active': False, 'rect': rect([960, 600], [0, 1436]), 'components': [
        image('palette:0:13', 'ui/panel_round')], 'children': [
        {'name': 'Title', 'rect': rect([600, 100], [0, 205]),
         'components': [text('Options', 76, 'palette:0:15', bold=True)]},
        round_button('Close', 400, 215, 'palette:0:3', 'options/close', size=110),
        round_button('RateUs', -400, 215, 'palette:0:4', 'play/star', size=110),
        toggle('Sfx', -330, -60, 'options/sound_on', 'options/sound_off', 'Sound'),
        toggle('Music', -110, -60, 'options/music_on', 'options/music_off', 'Music'),
        {'name': 'CreditsSlot', 'rect': rect([200, 260], [110, -60]), 'children': []},
        round_button('Credits', 110, -30, 'palette:0:0', 'options/credits', 'Credits'),
        round_button('Social', 330, -30, 'palette:0:16', 'options/social', 'Like'),
    ]},
    {'name': 'Credits', 'active': False, 'rect': {'stretch': True},
     'components': [image('#00000000'), {'type': 'Button'},
                    {'type': 'ScrollRect', 'content': './Content', 'vertical': True}],
     'children': [{'name': 'Content', 'rect': rect([900, 3600], [0, 0], anchor=(0.5, 1), pivot=(0.5, 1)),
                   'children': [{'name': 'Text', 'rect': rect([900, 2700], [0, -760], anchor=(0.5, 1), pivot=(0.5, 1)),
                                 'components': [text(CREDITS, 58, 'palette:0:14', alignment='UpperCenter')]}]}]},
]}]}
# The credits slot is only a spacer in the editor; drop it from the file.
board['objects'][0]['children'][1]['children'] = [c for c in board['objects'][0]['children'][1]['children']
                                                   if c['name'] != 'CreditsSlot']
write('options/OptionBoard', board)

# The puff at the punching hand.
write('effects/Smoke', {'objects': [{'name': 'Smoke', 'pos': [0, 0], 'components': [
    {'type': 'SpriteRenderer', 'sprite': 'options/smoke', 'size': [0.9, 0.9], 'color': '#FFFFFFB0', 'sortingOrder': 6}]}]})

# A ring of eight flashes around a level button, with its check mark.
bars = []
for i in range(8):
    bars.append({'name': f'Line{i}', 'active': False, 'rot': i * 45,
                 'rect': rect([16, 60], [0, 0], pivot=(0.5, -1.6)), 'scale': [1, 0, 1],
                 'components': [image('palette:0:14', 'options/flash_bar', raycast=False),
                                {'type': 'EffectBar', 'aniSoeed': 0.1}]})
write('effects/EffectLineRing', {'objects': [{'name': 'EffectLineRing', 'rect': rect([160, 160]), 'components': [
    {'type': 'EffecttRing', 'EffctionLine': [f'./Line{i}' for i in range(8)], 'Check': './Check'}],
    'children': bars + [{'name': 'Check', 'rect': rect([110, 110]), 'scale': [0, 0, 1],
                         'components': [image('palette:0:9', 'options/check', raycast=False)]}]}]})
print('templates written to', os.path.normpath(OUT))
