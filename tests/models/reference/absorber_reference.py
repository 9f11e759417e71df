#!/usr/bin/env python3
"""Reference values for the absorber-model tests.

Evaluates the model formulas directly in 40-digit arithmetic (mpmath), with no
code shared with the C++ implementation, and prints C++ table rows that the
tests in tests/models/ carry. Run once when a table needs to be extended:

    python3 tests/models/reference/absorber_reference.py > /tmp/tables.txt
"""
import mpmath as mp

mp.mp.dps = 40
D = mp.mpf
J = mp.mpc(0, 1)

BANDS = [20, 25, 31.5, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500,
         630, 800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000]
TWO_PI = D('6.283185307179586477')
PI = mp.pi


def freq(i):
    return D(str(BANDS[i]))


class Layer:
    def __init__(self, thickness, sigma, tort='1.0', poro='0.95', s1='1.0', s2='1.0'):
        self.d, self.sigma = D(thickness), D(sigma)
        self.tort, self.poro, self.s1, self.s2 = D(tort), D(poro), D(s1), D(s2)


# ---- Bessel-function ratio of the Stinson model -------------------------
def bessel_ratio(x):
    x = D(x)
    if x >= 8:
        ph = D('1.569845') + D('0.397443') / x
        m = -(D('0.999655') - D('0.33898') / x)
        return mp.mpc(m * mp.cos(ph), m * mp.sin(ph))
    u = x / 8
    ber = (1 - 64 * u**4 + D('113.77777774') * u**8 - D('32.36345652') * u**12 + D('2.64191397') * u**16
           - D('0.08349609') * u**20 + D('0.00122552') * u**24 - D('9.01e-6') * u**28)
    bei = (16 * u**2 - D('113.77777774') * u**6 + D('72.81777742') * u**10 - D('10.56765779') * u**14
           + D('0.52185615') * u**18 - D('0.01103667') * u**22 + D('1.1346e-4') * u**26)
    nre = (-D('2.828427125') * u - D('22.627417') * u**3 + D('60.33977877') * u**5 + D('80.45303811') * u**7
           - D('64.3624309') * u**9 - D('34.32662974') * u**11 + D('13.07681141') * u**13 + D('3.736231816') * u**15)
    nim = (D('2.828427125') * u - D('22.627417') * u**3 - D('60.33977877') * u**5 + D('80.45303811') * u**7
           + D('64.3624309') * u**9 - D('34.32662974') * u**11 - D('13.07681141') * u**13 + D('3.736231816') * u**15)
    return mp.mpc(-nre, -nim) / mp.mpc(ber, bei)


# ---- Porous-material models ----------------------------------------------
def xparam(f, L):
    return D('1.22') * f / L.sigma


def from_rho_k(L, w, rho, K):
    zc = mp.sqrt(rho * K) / (L.poro * D('418.46'))
    g = J * w * mp.sqrt(rho / K)
    return zc, g


def allard_champoux(L, f):
    X = xparam(f, L)
    rho = D('1.2') + mp.sqrt(-D('0.0364') / X**2 - J * D('0.1144') / X)
    w = mp.sqrt(D('2.82') / X**2 + J * D('24.9') / X)
    K = 101325 * (J * D('29.64') + w) / (J * D('21.17') + w)
    return from_rho_k(L, TWO_PI * f, rho, K)


def allard_mod(L, f):
    X = xparam(f, L)
    a, p, s2 = L.tort, L.poro, L.s2
    gv = mp.sqrt(1 + J * PI * X * a / (s2**2 * p))
    rho = D('1.22') * a * (1 + gv / (J * 2 * PI * X * a / p))
    gt = mp.sqrt(1 + J * 4 * PI * D('0.702') * s2**2 * X * a / p)
    K = D('142057.65') / (D('1.4') - D('0.4') / (1 + gt / (J * 8 * PI * D('0.702') * s2**2 * X * a / p)))
    return from_rho_k(L, TWO_PI * f, rho, K)


def wassilieff(L, f):
    X = xparam(f, L)
    a, p = L.tort, L.poro
    lam = mp.sqrt(6 * PI * X * a / p)
    q = lam * D('0.7071') * (1 + J)
    rho = D('1.22') * a / (1 - mp.tanh(q) / q)
    lt = mp.sqrt(6 * PI * D('0.702') * X * a / p)
    qt = lt * D('0.7071') * (1 + J)
    K = D('142057.65') / (1 + D('0.402') * mp.tanh(qt) / qt)
    return from_rho_k(L, TWO_PI * f, rho, K)


def rayleigh(L, f):
    X = xparam(f, L)
    rho = D('1.22') * (1 - J / (2 * PI * X))
    K = mp.mpc(D('142057.65'), 1)
    return from_rho_k(L, TWO_PI * f, rho, K)


def beranek(L, f):
    w = TWO_PI * f
    a, p, s = L.tort, L.poro, L.sigma
    h = D('1.2') * s / (2000 * w)
    rho = (D('1.22') * a / (1 + h**2)) * (1 + h**2 * (2000 / (D('1.22') * a) + p) - J * D('1.2') * s / (D('1.22') * a * w))
    K = mp.mpc(L.s2 * 101325, 1)
    return from_rho_k(L, w, rho, K)


def stinson_rho(L, w):
    lam = L.s1 * mp.sqrt(D('9.76') * w * L.tort / (L.poro * L.sigma))
    t = lam * D('0.7071') * (1 - J)
    T = bessel_ratio(lam)
    F = (-D('0.25') * t * T) / (1 - 2 * T / t)
    return D('1.22') * L.tort - F * (J * L.poro * L.sigma / w)


def stinson(L, f):
    w = TWO_PI * f
    rho = stinson_rho(L, w)
    K = D('142057.65') / (D('1.402') - D('0.402') / (D('1.22') * stinson_rho(L, D('0.702') * w)))
    return from_rho_k(L, w, rho, K)


def db_low(X, k0):
    g = J * k0 * mp.sqrt(D('1.4664') - J * D('0.2115') / X)
    zc = J * k0 * (D('1.4035') - J / (2 * PI * X)) / g
    return zc, g


def delany_bazley(L, f):
    X = xparam(f, L)
    k0 = TWO_PI * f / 343
    if X < D('0.01'):
        return db_low(X, k0)
    g = J * k0 * (1 + D('0.0978') * X**D('-0.693') - J * D('0.189') * X**D('-0.618'))
    zc = (1 + D('0.0489') * X**D('-0.754')) - J * D('0.087') * X**D('-0.731')
    return zc, g


def mechel(L, f):
    X = xparam(f, L)
    k0 = TWO_PI * f / 343
    zc, g = db_low(X, k0)
    gr, gi, zr, zi = g.real, g.imag, zc.real, zc.imag
    if X > D('0.04'):
        gr = D('0.2082') * X**D('-0.6193') * k0
    if X > D('0.008'):
        gi = (1 + D('0.1087') * X**D('-0.6731')) * k0
    if X > D('0.006'):
        zr = 1 + D('0.0608') * X**D('-0.7173')
    if X > D('0.002'):
        zi = -D('0.1323') * X**D('-0.6601')
    return mp.mpc(zr, zi), mp.mpc(gr, gi)


def dunn_davey(L, f):
    X = xparam(f, L)
    k0 = TWO_PI * f / 343
    g = k0 * (D('0.168') * X**D('-0.715') + J * (1 + D('0.136') * X**D('-0.491')))
    zc = (1 + D('0.114') * X**D('-0.369')) - J * D('0.0985') * X**D('-0.758')
    return zc, g


MODELS = [allard_champoux, delany_bazley, mechel, dunn_davey, stinson, beranek, rayleigh, allard_mod, wassilieff]


def model_bands(model, L):
    zc, g = [mp.mpc(0)] * 28, [mp.mpc(0)] * 28
    for i in range(1, 28):
        zc[i], g[i] = MODELS[model](L, freq(i))
    return zc, g


# ---- Layers, light wall, facings -----------------------------------------
def on_rigid(zc, g, L):
    return [mp.mpc(0)] + [zc[i] * mp.coth(g[i] * L.d) for i in range(1, 28)]


def on_impedance(zc, g, L, z):
    out = [mp.mpc(0)]
    for i in range(1, 28):
        G = g[i] * L.d
        out.append(zc[i] * (z[i] * mp.cosh(G) + zc[i] * mp.sinh(G)) / (z[i] * mp.sinh(G) + zc[i] * mp.cosh(G)))
    return out


def light_wall(depth, mass, insulated):
    gamma = D(1) if insulated else D('1.401')
    R = D('3.23') * mp.sqrt(gamma * 100000 / D('1.18'))
    z = [mp.mpc(0)]
    for i in range(1, 28):
        w = TWO_PI * freq(i)
        X = w * D(mass) - gamma * 100000 / (w * D(depth))
        z.append(mp.mpc(R, X) / D('404.74'))
    return z


def air_layer(z, t, f):
    tau = mp.tan(TWO_PI * f / 343 * t)
    return (z + J * tau) / (1 + J * z * tau)


def slit_end_correction(w, P):
    t = mp.tan(PI * w / (4 * P))
    return (2 * w / PI) * mp.log(D('0.5') * t + D('0.5') / t)


def opening_facing(z, e, delta, h, resist, L):
    out = [mp.mpc(0)]
    for i in range(1, 28):
        f = freq(i)
        w = TWO_PI * f
        zm = z[i] * e + delta * (resist * L.sigma + J * D('1.18') * w) / D('404.74')
        out.append(air_layer(zm, h, f) / e)
    return out


SLATS = dict(h=D('0.006'), gap=D('0.006'), period=D('0.09'))
SLOTS = dict(h=D('0.009'), length=D('0.25'), width=D('0.008'), along=D('0.275'), across=D('0.065'))
PERF = dict(h=D('0.006'), spacing=D('0.0135'), radius=D('0.003'), spacing2=D('0.01'))


def perf_open_area(pattern, p=PERF):
    if pattern == 0:
        return PI * p['radius']**2 / p['spacing']**2
    if pattern == 1:
        return 2 * PI * p['radius']**2 / p['spacing']**2
    return 2 * PI * p['radius']**2 / (p['spacing'] * p['spacing2'])


def apply_facing(z, kind, L, cloth, pattern=0, cloth_res=D(100), panel_mass=D('1.2')):
    if cloth and kind != 'panel':
        z = [z[0]] + [z[i] + cloth_res / D('1.18') / 343 for i in range(1, 28)]
    if kind == 'slats':
        e = SLATS['gap'] / SLATS['period']
        return opening_facing(z, e, slit_end_correction(SLATS['gap'], SLATS['period']), SLATS['h'], 1, L)
    if kind == 'slots':
        e = SLOTS['length'] * SLOTS['width'] / (SLOTS['along'] * SLOTS['across'])
        return opening_facing(z, e, slit_end_correction(SLOTS['width'], SLOTS['across']), SLOTS['h'], 1, L)
    if kind == 'perforated':
        return opening_facing(z, perf_open_area(pattern), D('0.8') * PERF['radius'], PERF['h'], 2, L)
    if kind == 'panel':
        return [z[0]] + [z[i] + J * TWO_PI * freq(i) * panel_mass / D('404.74') for i in range(1, 28)]
    return z


# ---- Transmission loss ---------------------------------------------------
def refl_loss(z):
    r = (z - 1) / (z + 1)
    return -10 * mp.log10(1 - abs(r)**2)


def transmission_loss(zc, g, L):
    d = L.d
    iL = None
    for i in range(1, 28):
        if D('0.6283185307179586477') / g[i].imag > d:
            iL = i
    if iL is None:
        iL = 27
    iH = next((i for i in range(1, 28) if g[i].real * d > 1), 27)
    tl = [D(0)] * 28
    R = L.sigma * d / D('418.46')
    for i in range(1, iL + 1):
        B = 1 + TWO_PI * freq(i) * 36 * d / D('418.46')
        tl[i] = 10 * mp.log10(1 + B**2 * R * (R + 4) / (4 * (B**2 + R**2)))
    for i in range(iH, 28):
        tl[i] = D('8.69') * g[i].real * d + 2 * refl_loss(zc[i])
    for j in range(iL + 1, iH):
        tl[j] = tl[iL] + (tl[iH] - tl[iL]) * (j - iL) / (iH - iL)
    return tl, iL, iH


# ---- Diffuse field -------------------------------------------------------
TABLE_TEXT = """
0.04,0.23 0.04,0.23 0.04,0.23 0.04,0.23 0.04,0.23 0.04,0.23 0.04,0.23
0.08,0.32 0.08,0.32 0.08,0.32 0.08,0.32 0.08,0.31 0.07,0.31 0.07,0.31
0.15,0.43 0.15,0.43 0.15,0.43 0.14,0.43 0.14,0.42 0.14,0.42 0.14,0.42
0.28,0.56 0.28,0.56 0.27,0.55 0.26,0.54 0.25,0.53 0.25,0.53 0.24,0.53
0.51,0.66 0.50,0.66 0.48,0.65 0.44,0.64 0.41,0.63 0.39,0.62 0.38,0.62
0.82,0.65 0.80,0.65 0.73,0.66 0.65,0.68 0.58,0.68 0.53,0.69 0.52,0.69
1.07,0.41 1.04,0.46 0.96,0.57 0.84,0.67 0.74,0.75 0.66,0.78 0.64,0.79
1.02,0.14 1.06,0.22 1.11,0.43 1.06,0.66 0.94,0.82 0.84,0.90 0.80,0.92
0.94,0.19 1.01,0.16 1.19,0.25 1.28,0.56 1.18,0.87 1.03,1.03 0.97,1.08
1.02,0.09 1.03,0.14 1.14,0.15 1.43,0.38 1.46,0.86 1.27,1.18 1.17,1.26
1.01,0.09 1.03,0.08 1.14,0.14 1.43,0.20 1.75,0.77 1.56,1.33 1.41,1.48
1.01,0.06 1.04,0.06 1.15,0.08 1.38,0.15 1.98,0.56 1.92,1.47 1.69,1.75
0.99,0.04 1.03,0.04 1.16,0.06 1.42,0.12 2.04,0.30 2.36,1.58 2.02,2.07
1.00,0.03 1.04,0.03 1.16,0.04 1.41,0.08 1.96,0.19 2.88,1.58 2.41,2.46
1.00,0.02 1.04,0.02 1.15,0.03 1.41,0.05 2.00,0.18 3.43,1.40 2.87,2.92
1.00,0.02 1.04,0.02 1.15,0.02 1.41,0.04 1.99,0.11 3.84,1.01 3.42,3.46
1.00,0.01 1.04,0.01 1.15,0.01 1.41,0.03 2.00,0.07 3.94,0.54 4.08,4.12
"""
TABLE = [[mp.mpc(*(D(v) for v in cell.split(','))) for cell in line.split()]
         for line in TABLE_TEXT.strip().splitlines()]


def nearest_even(x):
    n = mp.floor(x)
    frac = x - n
    if frac > D('0.5') or (frac == D('0.5') and int(n) % 2 == 1):
        n += 1
    return int(n)


closest_to_half = [D(1)]


def radiation(kl, theta):
    if kl < D('0.5'):
        return mp.mpc(kl**2 / (2 * PI), D('0.473') * kl)
    if kl < 128:
        v = mp.log(kl) / D('0.346574')
        closest_to_half[0] = min(closest_to_half[0], abs(v - mp.floor(v) - D('0.5')))
        row = nearest_even(v)
        col = nearest_even(12 * theta / PI)
        return TABLE[row + 2][col]
    u = D('1.912') / kl
    return 1 / mp.sqrt(mp.cos(theta)**2 + u**2 - J * 2 * u * mp.sin(theta))


def gaussian(m, s):
    w = max(D('1.75') * m - D('14.5'), D(4))
    for i in range(1, 28):
        s[i] += mp.exp(-D('0.5') * ((i - m) / w)**2)


def max_abs_im(z):
    best = 1
    for i in range(2, 28):
        if abs(z[i].imag) > abs(z[best].imag):
            best = i
    return best


def size_factors(lw, panel, z, zw):
    s = [D(0)] + [D(1)] * 27
    if lw:
        gaussian(max_abs_im(zw), s)
    if panel:
        gaussian(max_abs_im(z), s)
    return s


def random_alpha(lw, panel, z, zw, a=D('3.6'), b=D('3.6')):
    s = size_factors(lw, panel, z, zw)
    alpha = [D(0)] * 28
    N = 50
    h = (PI / 2) / (2 * N)
    for i in range(1, 28):
        A, B = s[i] * b, s[i] * a
        l = 2 * A * B / (A + B)
        kl = TWO_PI * freq(i) / 343 * l
        f = lambda t: mp.sin(t) / abs(z[i] + radiation(kl, t))**2
        total = f(0) + f(PI / 2)
        total += 4 * sum(f(k * h) for k in range(1, 2 * N, 2))
        total += 2 * sum(f(k * h) for k in range(2, 2 * N - 1, 2))
        alpha[i] = 8 * z[i].real * (h / 3) * total
    return alpha


# ---- Output ----------------------------------------------------------------
def num(x):
    return mp.nstr(x, 17, min_fixed=-4, max_fixed=6).replace('e', 'e') if x != 0 else '0.0'


def cplx(z):
    return f'{{{num(z.real)}, {num(z.imag)}}}'


def main():
    inner = Layer('0.05', '7000')
    odd = Layer('0.04', '20000', tort='1.3', poro='0.9', s1='0.8', s2='1.4')
    print('// porous models: {model, layer, band, Zc, G}')
    for name, L in (('kInner', inner), ('kOdd', odd)):
        for m in range(9):
            for band in (1, 9, 18, 27):
                zc, g = MODELS[m](L, freq(band))
                print(f'    {{{m}, {name}, {band}, {cplx(zc)}, {cplx(g)}}},')

    print('// Delany + Bazley and Mechel around their switches, band 7 (100 Hz): {sigma, Zc, G}')
    for sigma in ('12323', '12200'):
        zc, g = delany_bazley(Layer('0.05', sigma), freq(7))
        print(f'    DB sigma {sigma} X={num(xparam(freq(7), Layer("0.05", sigma)))}: {{{cplx(zc)}, {cplx(g)}}}')
    for sigma in ('24400', str(D(122) / D('0.007')), '2440'):
        L = Layer('0.05', sigma)
        zc, g = mechel(L, freq(7))
        lz, lg = db_low(xparam(freq(7), L), TWO_PI * freq(7) / 343)
        print(f'    Mechel sigma {num(L.sigma)}: mechel {{{cplx(zc)}, {cplx(g)}}} lowX {{{cplx(lz)}, {cplx(lg)}}}')

    print('// light wall: band, default, insulated')
    lw = light_wall('0.08', '6.5', False)
    lwi = light_wall('0.08', '6.5', True)
    for band in (1, 7, 14, 27):
        print(f'    {{{band}, {cplx(lw[band])}, {cplx(lwi[band])}}},')

    print('// end corrections: slat, slot')
    print('   ', num(slit_end_correction(SLATS['gap'], SLATS['period'])), num(slit_end_correction(SLOTS['width'], SLOTS['across'])))
    print('// perforated open areas', [num(perf_open_area(p)) for p in range(3)])

    outer = Layer('0.03', '10000')
    zc1, g1 = model_bands(0, inner)
    zc2, g2 = model_bands(0, outer)
    rigid = on_rigid(zc1, g1, inner)
    on_lw = on_impedance(zc1, g1, inner, lw)
    two_lw = on_impedance(zc2, g2, outer, on_lw)
    on_lwi = on_impedance(zc1, g1, inner, lwi)
    cases = {
        'plain cloth rigid': apply_facing(rigid, 'plain', inner, True),
        'slats cloth rigid': apply_facing(rigid, 'slats', inner, True),
        'slots two lw': apply_facing(two_lw, 'slots', outer, False),
        'perforated cloth two lw': apply_facing(two_lw, 'perforated', outer, True),
        'perforated diamond-rectangle rigid': apply_facing(rigid, 'perforated', inner, False, pattern=2),
        'panel cloth insulated lw': apply_facing(on_lwi, 'panel', inner, True),
    }
    print('// whole constructions, Allard + Champoux: bands 1, 10, 20, 27')
    for name, z in cases.items():
        print(f'    // {name}')
        print('    ' + ', '.join(cplx(z[b]) for b in (1, 10, 20, 27)))

    print('// transmission loss of the default inner layer, Allard + Champoux')
    tl, iL, iH = transmission_loss(zc1, g1, inner)
    print(f'    iL={iL} iH={iH}')
    print('    ' + ', '.join(num(tl[i]) for i in range(1, 28)))
    for thickness in ('0.3', '2.0'):
        thick = Layer(thickness, '7000')
        zt, gt = model_bands(0, thick)
        tl, iL, iH = transmission_loss(zt, gt, thick)
        print(f'    {thickness} m: iL={iL} iH={iH}')
        print('    ' + ', '.join(num(tl[i]) for i in range(1, 28)))

    print('// size factors with a light wall (m = 27)')
    s = size_factors(True, False, rigid, lw)
    print('    ' + ', '.join(num(s[i]) for i in range(1, 28)))

    print('// diffuse-field absorption, default construction (one layer, rigid, plain)')
    a = random_alpha(False, False, rigid, lw)
    print('    ' + ', '.join(num(a[i]) for i in range(1, 28)))
    print('// diffuse-field absorption, panel on an insulated light wall (both widenings)')
    zp = cases['panel cloth insulated lw']
    a = random_alpha(True, True, zp, lwi)
    print('    ' + ', '.join(num(a[i]) for i in range(1, 28)))
    print(f'    panel centre band {max_abs_im(zp)}, wall centre band {max_abs_im(lwi)}')
    print(f'// closest table row index to a half: {num(closest_to_half[0])}')

    print('// radiation impedance: kl, theta -> Zr')
    for kl, th in (('0.4999', '0.3'), ('127.9', '0.3'), ('128', '0.3'), ('128', '1.5707963267948966'), ('10', '0')):
        print(f'    {kl} {th}: {cplx(radiation(D(kl), D(th)))}')


if __name__ == '__main__':
    main()
