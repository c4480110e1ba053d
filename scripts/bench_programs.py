#!/usr/bin/env python3
"""Writes the programs that scripts/bench.sh compiles. Every file is the same for the
same arguments and seed.

  light N PROGRAM LUA [--seed S] [--lines FILE]
      N statement lines of everyday Vanto code (typed assignments, arithmetic and
      boolean expressions, if statements, built-in calls, group-address reads and
      writes, comments): about 3 controller objects per line, so that 20,000 lines
      stay below the controller's object limit and compile cleanly. LUA receives the
      same lines in Lua 5.4, line for line, as a yardstick for `luac5.4 -p`; FILE
      the bare Vanto lines, one statement line each, for the grammar driver.
  longline KIND ITEMS COPIES FILE
      COPIES statement lines of ITEMS items each, for the grammar driver: KIND sum
      (x = a0 + a1 + ...), comment (x = 1 //ccc...), block ({ a0=1; a1=1; ... }) or
      call (f(a0, a1, ...)).
  shape NAME N PROGRAM
      A program whose shape makes a compile step grow faster than the program when
      that step walks too much:
        chain      x0 = x1 + 1u08, x1 = x2 + 1u08, ..., x(N-1) = 1u08 (each object
                   triggers the one written before it)
        sum        v = 1u08 and one statement adding N operands v + v + ... + v
        ifelse     x_i = x_(i-1) + 1u08; y_i = 0u08;
                   if x_i > 5u08 then y_i = 1u08 else y_i = 2u08 endif   (N lines)
        thenchain  c = 1b01; x_i = x_(i-1) + 1u08; y_i = 0u08;
                   if c then y_i = x_i + 1u08 endif                      (N lines)
        fanout     a = 1u08; b_i = a + 1u08 (one variable read N times)
  macros N M P PROGRAM LIBRARY [--seed S]
      A macro library of M macros and a program of N macro call lines in [Macros],
      split into P parts: the section and P-1 `#addto [Macros]` parts.
  initga N PROGRAM ESF [--seed S]
      An ESF export of N group addresses and a program that imports it, names every
      address in [InitGA] (some with their type) and asks for the address table.

Python 3 standard library only.
"""

import argparse
import os
import random
import sys
from typing import NamedTuple

# ---------------------------------------------------------------------------
# Expressions, written in both languages at once. Each carries how tightly its
# outermost operator binds in either language, so that a parent adds brackets only
# where the language needs them.

ATOM = 100
# Vanto: or/xor < and < comparison < + - < * / < prefix operator.
VANTO_BIND = {'or': 1, '||': 1, 'xor': 1, 'and': 2, '&&': 2,
              '==': 3, '!=': 3, '<': 3, '>': 3, '<=': 3, '>=': 3,
              '+': 4, '-': 4, '*': 5, '/': 5}
VANTO_PREFIX = 6
# Lua 5.4: or < and < comparison < + - < * / < unary; Vanto's xor of two truth
# values becomes Lua's ~=, a comparison.
LUA_BIND = {'or': 1, '||': 1, 'xor': 3, 'and': 2, '&&': 2,
            '==': 3, '!=': 3, '<': 3, '>': 3, '<=': 3, '>=': 3,
            '+': 9, '-': 9, '*': 10, '/': 10}
LUA_PREFIX = 11
LUA_OPERATOR = {'or': 'or', '||': 'or', 'xor': '~=', 'and': 'and', '&&': 'and', '!=': '~='}


class Expr(NamedTuple):
    vanto: str
    lua: str
    vanto_bind: int = ATOM
    lua_bind: int = ATOM
    literal: bool = False


def constant(vanto, lua):
    # Vanto reads a negative number as one token; Lua reads a unary minus.
    return Expr(vanto, lua, ATOM, LUA_PREFIX if lua.startswith('-') else ATOM, True)


def name(vanto, lua=None):
    return Expr(vanto, vanto if lua is None else lua)


def call(function, *args):
    return Expr('%s(%s)' % (function, ', '.join(a.vanto for a in args)),
                '%s(%s)' % (function, ', '.join(a.lua for a in args)))


def brackets(inner):
    """Grouping a programmer writes whether or not the binding needs it."""
    return Expr('(%s)' % inner.vanto, '(%s)' % inner.lua)


def negate(operand):
    # One prefix operator per operand in Vanto, never directly before a number.
    v = operand.vanto
    if operand.vanto_bind < ATOM or operand.literal:
        v = '(%s)' % v
    lua = operand.lua if operand.lua_bind == ATOM else '(%s)' % operand.lua
    return Expr('!' + v, 'not ' + lua, VANTO_PREFIX, LUA_PREFIX)


def operation(op, left, right):
    """left op right; every binary level associates to the left."""
    def side(text, bind, mine, strict):
        return '(%s)' % text if bind < mine or (strict and bind == mine) else text
    vb, lb = VANTO_BIND[op], LUA_BIND[op]
    vanto = '%s %s %s' % (side(left.vanto, left.vanto_bind, vb, False), op,
                          side(right.vanto, right.vanto_bind, vb, True))
    lua = '%s %s %s' % (side(left.lua, left.lua_bind, lb, False), LUA_OPERATOR.get(op, op),
                        side(right.lua, right.lua_bind, lb, True))
    return Expr(vanto, lua, vb, lb)


# ---------------------------------------------------------------------------
# Statements are (vanto, lua) pairs of text.

def assignment(target, value):
    return target + ' = ' + value.vanto, target + ' = ' + value.lua


def if_statement(condition, then, otherwise=None):
    def branch(statements):
        vanto = '; '.join(s[0] for s in statements)
        if len(statements) > 1:
            vanto = '{ %s }' % vanto
        return vanto, '; '.join(s[1] for s in statements)
    then_v, then_l = branch(then)
    vanto = 'if %s then %s' % (condition.vanto, then_v)
    lua = 'if %s then %s' % (condition.lua, then_l)
    if otherwise:
        else_v, else_l = branch(otherwise)
        vanto += ' else ' + else_v
        lua += ' else ' + else_l
    return vanto + ' endif', lua + ' end'


# ---------------------------------------------------------------------------
# Everyday programs.

ROOMS = ['Wohnen', 'Kueche', 'Bad', 'Flur', 'Schlafen', 'Kind', 'Buero', 'Keller', 'Garage',
         'Terrasse', 'Essen', 'Gast', 'Treppe', 'Dach', 'Garten']
DEVICES = ['Licht', 'Heizung', 'Rollo', 'Fenster', 'Taster', 'Szene', 'Alarm', 'Lueftung',
           'Status', 'Sollwert', 'Istwert', 'Zaehler', 'Markise', 'Pumpe', 'Tuer']
REMARKS = ['Beleuchtung', 'Heizkreis', 'Rollladen bei Sonnenuntergang', 'Zentral aus',
           'Anwesenheit', 'Sollwert Nacht', 'Frostschutz', 'Szene Abend', 'Zaehler Impulse',
           'Fensterkontakt']

# The first word of a variable's name tells its type.
TYPE_WORD = {'u08': 'Stufe', 'u16': 'Zaehler', 's16': 'Offset', 'f32': 'Temp', 'f16': 'Raumtemp',
             'b01': 'Licht', 'c14': 'Text', 'u32': 'Adr'}
NUMBERS = ['u08', 'u16', 's16', 'f32', 'f16']
# Types a group address carries in these programs, with the ESF type column of each.
ADDRESS_TYPES = {'b01': 'EIS 1 (1 Bit)', 'u08': 'EIS 6 (1 Byte)', 'f16': 'EIS 5 (2 Byte)'}

# Share of each kind of line, tried in this order; what is left over are comment lines.
LINE_KINDS = [('declaration', 0.44), ('arithmetic', 0.10), ('logic', 0.06), ('builtin', 0.06),
              ('address_read', 0.05), ('conditional', 0.14), ('pair', 0.03)]


def address_text(index):
    """Main, middle and sub group of the index-th address: 32 / 8 / 256."""
    return '%d/%d/%d' % ((index // 2048) % 32, (index // 256) % 8, index % 256)


class EverydayProgram:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.variables = {t: [] for t in TYPE_WORD}
        self.serial = 0
        self.recent_addresses = {t: [] for t in ADDRESS_TYPES}
        self.next_address = 0

    # --- names, constants, addresses -------------------------------------------

    def fresh(self, type_):
        self.serial += 1
        variable = '%s%s%d' % (TYPE_WORD[type_], self.rng.choice(ROOMS), self.serial)
        self.variables[type_].append(variable)
        return variable

    def known(self, type_):
        pool = self.variables[type_]
        # Code mostly reads what was written a few lines above it.
        if len(pool) > 50 and self.rng.random() < 0.7:
            return name(self.rng.choice(pool[-50:]))
        return name(self.rng.choice(pool))

    def value(self, type_):
        """A constant of the type, in one of the forms people write."""
        r = self.rng
        if type_ == 'u08':
            n = r.randint(0, 255)
            form = r.random()
            if form < 0.15:
                return constant(str(n), str(n))
            if form < 0.25:
                percent = r.choice([10, 25, 50, 75, 100])
                return constant('%d%%' % percent, str(percent * 255 // 100))
            if form < 0.32:
                return constant('0x%02X' % n, '0x%02X' % n)
            return constant('%du08' % n, str(n))
        if type_ == 'u16':
            n = r.randint(0, 65535)
            if r.random() < 0.1:
                return constant('0x%Xu16' % n, '0x%X' % n)
            return constant('%du16' % n, str(n))
        if type_ == 's16':
            n = r.randint(-3000, 3000)
            return constant('%ds16' % n, str(n))
        if type_ in ('f32', 'f16'):
            x = round(r.uniform(-20, 60), r.choice([1, 1, 2]))
            return constant('%s%s' % (x, type_), str(x))
        if type_ == 'b01':
            bit = r.randint(0, 1)
            if r.random() < 0.3:
                return name(['AUS', 'EIN'][bit], ['false', 'true'][bit])
            return constant('%db01' % bit, ['false', 'true'][bit])
        if type_ == 'c14':
            text = r.choice(DEVICES)[:8] + ' ' + r.choice(ROOMS)[:5]
            return constant('$%s$c14' % text, '"%s"' % text)
        if type_ == 'u32':
            quad = '192.168.%d.%d' % (r.randint(0, 255), r.randint(1, 254))
            return constant(quad, '"%s"' % quad)
        raise ValueError(type_)

    def count(self, top):
        n = self.rng.randint(0, top)
        return constant(str(n), str(n))

    def address(self, type_):
        """A typed group-address literal; an address keeps the one type it was first given."""
        recent = self.recent_addresses[type_]
        if recent and self.rng.random() < 0.6:
            text = self.rng.choice(recent[-24:])
        else:
            # Every address number is handed out once, so it never gets a second type.
            text = "'%s'%s" % (address_text(self.next_address), type_)
            self.next_address += 1
            recent.append(text)
        return name(text, 'ga["%s"]' % text[1:text.rindex("'")])

    # --- expressions -----------------------------------------------------------

    def function_of(self, type_):
        """A built-in function giving the type, or None when there is none to hand."""
        r = self.rng
        if type_ == 'f32' and self.variables['f32']:
            pick = r.randrange(5)
            if pick == 2:
                return call('pow', self.known('f32'), self.value('f32'))
            return call(['sqrt', 'abs', None, 'floor', 'sin'][pick], self.known('f32'))
        if type_ == 'u08':
            pick = r.randrange(6)
            if pick < 3:
                return call(['hour', 'minute', 'dayofweek'][pick])
            if pick == 3:
                return call('max', self.operand('u08', 0), self.operand('u08', 0))
            if pick == 4:
                return call('min', self.operand('u08', 0), self.value('u08'))
            return call('mod', self.operand('u08', 0), constant('3u08', '3'))
        if type_ in ('u16', 's16') and self.variables[type_]:
            if r.random() < 0.5:
                return call('max', self.known(type_), self.value(type_))
            return call('abs', self.known(type_))
        return None

    def operand(self, type_, depth):
        r = self.rng.random()
        if r < 0.55 and self.variables[type_]:
            return self.known(type_)
        if r < 0.62 and depth > 0:
            return brackets(self.arithmetic_of(type_, depth - 1))
        if r < 0.75:
            function = self.function_of(type_)
            if function:
                return function
        return self.value(type_)

    def arithmetic_of(self, type_, depth=2):
        result = self.operand(type_, depth)
        for _ in range(self.rng.choice([0, 1, 1, 1, 2, 3])):
            op = self.rng.choice(['+', '+', '-', '*', '/'])
            result = operation(op, result, self.operand(type_, depth - 1))
        return result

    def comparison(self):
        type_ = self.rng.choice([t for t in NUMBERS if self.variables[t]] or ['u08'])
        if not self.variables[type_]:
            return operation(self.rng.choice(['==', '!=', '<', '>', '<=', '>=']),
                             self.value(type_), self.value(type_))
        left = self.known(type_)
        r = self.rng.random()
        if r < 0.75:
            right = self.value(type_)
        elif r < 0.9:
            right = self.known(type_)
        else:
            right = operation(self.rng.choice(['+', '-', '*']), self.known(type_), self.value(type_))
        return operation(self.rng.choice(['==', '!=', '<', '>', '<=', '>=']), left, right)

    def condition(self, depth=2):
        r = self.rng.random()
        if r < 0.3 or depth == 0:
            result = self.comparison()
        elif r < 0.55 and self.variables['b01']:
            result = self.known('b01')
            if self.rng.random() < 0.3:
                result = negate(result)
        elif r < 0.7:
            pick = self.rng.randrange(3)
            if pick == 0:
                temperature = self.known('f32') if self.variables['f32'] else self.value('f32')
                result = call('hysteresis', temperature, constant('20.0f32', '20.0'),
                              constant('22.5f32', '22.5'))
            elif pick == 1:
                result = call('htime', self.count(23), self.count(59), constant('0', '0'))
            else:
                result = call('systemstart')
        else:
            result = self.comparison()
        for _ in range(self.rng.choice([0, 0, 0, 1, 1, 2])):
            op = self.rng.choice(['and', 'and', 'or', 'xor', '&&', '||'])
            nested = depth > 1 and self.rng.random() < 0.3
            result = operation(op, result, self.condition(depth - 1) if nested else self.comparison())
        return result

    # --- lines -----------------------------------------------------------------

    def declaration(self):
        type_ = self.rng.choice(['u08', 'u08', 'u16', 's16', 'f32', 'f32', 'b01', 'b01', 'c14', 'u32'])
        value = self.value(type_)
        return assignment(self.fresh(type_), value)

    def arithmetic(self):
        type_ = self.rng.choice([t for t in NUMBERS if self.variables[t]])
        value = self.arithmetic_of(type_)
        return assignment(self.fresh(type_), value)

    def logic(self):
        value = self.condition()
        return assignment(self.fresh('b01'), value)

    def builtin(self):
        r = self.rng
        pick = r.randint(0, 6)
        if pick == 0 and self.variables['f32']:
            type_, value = 'f32', self.function_of('f32')
        elif pick == 1:
            type_, value = 'u08', self.function_of('u08')
        elif pick == 2 and self.variables['u08']:
            type_, value = 'c14', call('convert', self.known('u08'), constant('$$c14', '""'))
        elif pick == 3 and self.variables['b01']:
            delay = r.randint(1, 600)
            type_, value = 'b01', call(r.choice(['after', 'delay']), self.known('b01'),
                                       constant('%du64' % delay, str(delay)))
        elif pick == 4:
            type_, value = 'b01', call('cycle', self.count(59), constant('0', '0'))
        elif pick == 5 and self.variables['f32']:
            type_, value = 'b01', call('hysteresis', self.known('f32'), self.value('f32'),
                                       self.value('f32'))
        else:
            limit = r.randint(2, 1000)
            type_, value = 'u32', call('random', constant('%du32' % limit, str(limit)))
        return assignment(self.fresh(type_), value)

    def address_read(self):
        type_ = self.rng.choice(list(ADDRESS_TYPES))
        value = self.address(type_)
        return assignment(self.fresh(type_), value)

    def branch_line(self):
        """What a branch of an if holds: a bus write or a conditional assignment."""
        if self.rng.random() < 0.25:
            type_ = self.rng.choice(list(ADDRESS_TYPES))
            target = self.address(type_)
            value = self.known(type_) if self.variables[type_] else self.value(type_)
            statement = call('write', target, value)
            return statement.vanto, statement.lua
        type_ = self.rng.choice([t for t in ('u08', 'u16', 'f32', 'b01') if self.variables[t]])
        target = self.known(type_).vanto
        if type_ != 'b01' and self.rng.random() < 0.5:
            return assignment(target, operation('+', name(target), self.value(type_)))
        return assignment(target, self.value(type_))

    def conditional(self):
        r = self.rng.random()
        then = [self.branch_line() for _ in range(self.rng.choice([1, 1, 1, 1, 2, 3]))]
        if r < 0.2:
            # Set off by the bus: such an if has no else branch.
            trigger = call(self.rng.choice(['change', 'event']),
                           self.address(self.rng.choice(list(ADDRESS_TYPES))))
            if self.rng.random() < 0.3 and self.variables['u08']:
                trigger = operation('and', trigger, self.comparison())
            return if_statement(trigger, then)
        condition = self.condition(1)
        if r < 0.6:
            otherwise = [self.branch_line() for _ in range(self.rng.choice([1, 1, 1, 2]))]
            return if_statement(condition, then, otherwise)
        if r < 0.7:
            return if_statement(condition, [if_statement(self.condition(1), [self.branch_line()])])
        return if_statement(condition, then)

    def pair(self):
        first, second = self.declaration(), self.declaration()
        return first[0] + '; ' + second[0], first[1] + '; ' + second[1]

    def line(self, index):
        # The first lines set up the variables the later ones read.
        if index < 40:
            return self.declaration() if index % 8 else self.address_read()
        draw = self.rng.random()
        for kind, share in LINE_KINDS:
            if draw < share:
                break
            draw -= share
        else:
            remark = '%s %s (%d)' % (self.rng.choice(REMARKS), self.rng.choice(ROOMS), index)
            return '// ' + remark, '-- ' + remark
        vanto, lua = getattr(self, kind)()
        decoration = self.rng.random()
        if decoration < 0.06 and kind in ('declaration', 'arithmetic', 'logic', 'builtin', 'address_read'):
            remark = self.rng.choice(REMARKS)
            vanto, lua = vanto + ' // ' + remark, lua + ' -- ' + remark
        elif decoration < 0.09:
            remark = self.rng.choice(REMARKS)
            vanto, lua = '/* %s */ %s' % (remark, vanto), '--[[ %s ]] %s' % (remark, lua)
        return vanto, lua


def write_lines(path, lines):
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write(''.join(line + '\n' for line in lines))


def write_light(a):
    program = EverydayProgram(a.seed)
    lines = [program.line(i) for i in range(a.n)]
    write_lines(a.program, ['// %d lines of everyday code, seed %d' % (a.n, a.seed), '[Vanto]'] +
                [vanto for vanto, _ in lines] + ['[Output]', 'out.txt'])
    write_lines(a.lua, [lua for _, lua in lines])
    if a.lines:
        write_lines(a.lines, [vanto for vanto, _ in lines])


LONG_LINES = {
    'sum': lambda n: 'x = ' + ' + '.join('a%d' % i for i in range(n)),
    'comment': lambda n: 'x = 1 //' + 'c' * n,
    'block': lambda n: '{ ' + '; '.join('a%d=1' % i for i in range(n)) + ' }',
    'call': lambda n: 'f(' + ', '.join('a%d' % i for i in range(n)) + ')',
}


def write_long_lines(a):
    write_lines(a.file, [LONG_LINES[a.kind](a.n)] * a.copies)


# ---------------------------------------------------------------------------
# Shapes.

def shape_lines(shape, n):
    if shape == 'chain':
        return ['x%d = x%d + 1u08' % (i, i + 1) for i in range(n - 1)] + ['x%d = 1u08' % (n - 1)]
    if shape == 'sum':
        return ['v = 1u08', 'a = ' + ' + '.join(['v'] * n)]
    if shape == 'ifelse':
        lines = ['x0 = 1u08']
        for i in range(1, n // 3 + 1):
            lines += ['x%d = x%d + 1u08' % (i, i - 1), 'y%d = 0u08' % i,
                      'if x%d > 5u08 then y%d = 1u08 else y%d = 2u08 endif' % (i, i, i)]
        return lines
    if shape == 'thenchain':
        lines = ['c = 1b01', 'x0 = 1u08']
        for i in range(1, n // 3 + 1):
            lines += ['x%d = x%d + 1u08' % (i, i - 1), 'y%d = 0u08' % i,
                      'if c then y%d = x%d + 1u08 endif' % (i, i)]
        return lines
    if shape == 'fanout':
        return ['a = 1u08'] + ['b%d = a + 1u08' % i for i in range(n)]
    raise SystemExit('unknown shape: ' + shape)


SHAPES = ['chain', 'sum', 'ifelse', 'thenchain', 'fanout']


def write_shape(a):
    write_lines(a.program, ['[Vanto]'] + shape_lines(a.name, a.n) + ['[Output]', 'out.txt'])


# ---------------------------------------------------------------------------
# Macros. Every argument a macro reads is a constant or a group address, and every
# name it writes is its own and set before an if changes it, so the expanded program
# compiles without errors.

MACRO_KINDS = [
    # word, parameters, local variables, body
    ('Dimmer', ['out', 'level'], ['tmp@'], ['tmp@ = level', ':return out = tmp@']),
    ('Taster', ['lamp', 'button'], [],
     ['lamp = 0b01', 'if change(button) then lamp = !lamp endif']),
    ('Grenze', ['target', 'input', 'limit'], ['v@', 'ok@'],
     ['v@ = input', 'ok@ = v@ < limit', 'target = 0u08',
      'if ok@ then target = v@ else target = limit endif']),
    ('Mittel', ['out', 'a', 'b'], [], [':return out = (a + b) / 2u08']),
    ('Sende', ['ga', 'value'], ['kept@'],
     ['kept@ = value', 'if change(kept@) then write(ga, kept@) endif']),
]


def write_macros(a):
    rng = random.Random(a.seed)
    macros = []
    library = ['// Macro library: %d macros' % a.macros]
    for m in range(a.macros):
        kind = m % len(MACRO_KINDS)
        word, parameters, local, body = MACRO_KINDS[kind]
        macro = 'Makro%s%03d' % (word, m)
        macros.append((macro, kind))
        library += [':begin %s(%s)' % (macro, ', '.join(parameters)), ':info macro %d of the library' % m]
        library += [':var ' + v for v in local] + body + [':end', '']
    write_lines(a.library, library)

    # Addresses read as 1-bit values take the first 16 main groups, 1-byte ones the
    # rest, so that no address is given two types.
    def bus(index, type_):
        return "'%s'%s" % (address_text(index % 32768 + (0 if type_ == 'b01' else 32768)), type_)

    calls = []
    for i in range(1, a.n + 1):
        if i % 50 == 0:
            calls.append('// group %d' % (i // 50))
            continue
        macro, kind = rng.choice(macros)
        if kind == 0:
            calls.append('%s(Dimmer%d, %du08)' % (macro, i, rng.randint(0, 255)))
        elif kind == 1:
            calls.append('%s(Licht%d, %s)' % (macro, i, bus(i, 'b01')))
        elif kind == 2:
            calls.append('%s(Soll%d, %s, %du08)' % (macro, i, bus(i, 'u08'), rng.randint(0, 255)))
        elif kind == 3:
            calls.append('%s(Mittel%d, %du08, %du08)' % (macro, i, rng.randint(0, 100), rng.randint(0, 100)))
        else:
            calls.append('%s(%s, %du08) // sender %d' % (macro, bus(i, 'u08'), rng.randint(0, 255), i))

    lines = ['// %d macro call lines in %d parts, %d macros' % (a.n, a.parts, a.macros),
             '[MacroLibs]', os.path.basename(a.library), '[Vanto]', 'Start = 1b01', '[Output]', 'out.txt']
    size = -(-a.n // a.parts)
    for p in range(a.parts):
        lines.append('[Macros]' if p == 0 else '#addto [Macros]')
        lines += calls[p * size:(p + 1) * size]
    write_lines(a.program, lines)


# ---------------------------------------------------------------------------
# ESF export and [InitGA].

def esf_name(index):
    """The name of an imported address, unique through its number and address."""
    return '%s %s %d' % (DEVICES[index % len(DEVICES)], ROOMS[(index // 15) % len(ROOMS)], index)


def write_initga(a):
    rng = random.Random(a.seed)
    types = [rng.choice(list(ADDRESS_TYPES)) for _ in range(a.n)]
    export = ['Projekt Messung']
    for i, type_ in enumerate(types):
        main, middle, _ = address_text(i).split('/')
        export.append('Haupt%s.Mitte%s.%s\t%s\t%s\tLow' % (main, middle, address_text(i), esf_name(i),
                                                         ADDRESS_TYPES[type_]))
    write_lines(a.esf, export)

    order = list(range(a.n))
    rng.shuffle(order)
    lines = ['// %d imported addresses, each read at start' % a.n,
             '[ETS-ESF]', os.path.basename(a.esf), '[ShowETSAdresses]', 'adressen.txt',
             '[Vanto]', 'Start = 1b01', '[InitGA]', '// read at start from the bus']
    for i in order:
        typed = rng.random() < 0.3
        lines.append('"%s-%s"%s' % (esf_name(i), address_text(i), ' ' + types[i] if typed else ''))
    write_lines(a.program, lines + ['[Output]', 'out.txt'])


# ---------------------------------------------------------------------------

def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest='command', required=True)

    p = sub.add_parser('light', help='everyday program of N lines and its Lua twin')
    p.add_argument('n', type=int)
    p.add_argument('program')
    p.add_argument('lua')
    p.add_argument('--seed', type=int, default=1)
    p.add_argument('--lines', help='also write the bare Vanto lines here')
    p.set_defaults(write=write_light)

    p = sub.add_parser('longline', help='COPIES lines of ITEMS items each')
    p.add_argument('kind', choices=sorted(LONG_LINES))
    p.add_argument('n', type=int, metavar='items')
    p.add_argument('copies', type=int)
    p.add_argument('file')
    p.set_defaults(write=write_long_lines)

    p = sub.add_parser('shape', help='program of one shape: ' + ', '.join(SHAPES))
    p.add_argument('name', choices=SHAPES)
    p.add_argument('n', type=int)
    p.add_argument('program')
    p.set_defaults(write=write_shape)

    p = sub.add_parser('macros', help='N macro calls of M macros in P [Macros] parts')
    p.add_argument('n', type=int)
    p.add_argument('macros', type=int)
    p.add_argument('parts', type=int)
    p.add_argument('program')
    p.add_argument('library')
    p.add_argument('--seed', type=int, default=1)
    p.set_defaults(write=write_macros)

    p = sub.add_parser('initga', help='ESF export of N addresses, each named in [InitGA]')
    p.add_argument('n', type=int)
    p.add_argument('program')
    p.add_argument('esf')
    p.add_argument('--seed', type=int, default=1)
    p.set_defaults(write=write_initga)

    a = parser.parse_args(argv)
    if min(a.n, getattr(a, 'macros', 1), getattr(a, 'parts', 1), getattr(a, 'copies', 1)) < 1:
        parser.error('sizes must be at least 1')
    a.write(a)


if __name__ == '__main__':
    main(sys.argv[1:])
