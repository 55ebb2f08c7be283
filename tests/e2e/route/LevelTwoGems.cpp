// Planning the walk through the gem room: the grid of rows and lanes, the
// stretches between grid points that stay clear of every gem, the stretches
// that pass through exactly one, and the shortest way between them.
#include "LevelTwoGems.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace route::leveltwo {

namespace {

// A gem's reach across the floor is at most 70; the test point runs up to
// 2 x 20 ahead of a walking body. A stretch that keeps this far from a gem
// (measured along the body's path and its test point's lead) never touches it.
constexpr float kClear = 75.0f;
constexpr float kLead = 45.0f;

float flat(const Vector3& a, const Vector3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The distance across the floor from `p` to the segment a..b.
float toSegment(const Vector3& p, const Vector3& a, const Vector3& b)
{
    const float ux = b.x - a.x, uz = b.z - a.z;
    const float len2 = ux * ux + uz * uz;
    float t = len2 > 0.0f ? ((p.x - a.x) * ux + (p.z - a.z) * uz) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float dx = a.x + t * ux - p.x, dz = a.z + t * uz - p.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The path of a stretch's body and its test point's lead.
float clearance(const Vector3& gem, const Vector3& a, const Vector3& b)
{
    const float len = flat(a, b);
    Vector3 lead = b;
    if (len > 0.0f) {
        lead.x += (b.x - a.x) / len * kLead;
        lead.z += (b.z - a.z) / len * kLead;
    }
    return toSegment(gem, a, lead);
}

std::vector<float> distinct(std::vector<float> values)
{
    std::sort(values.begin(), values.end());
    std::vector<float> out;
    for (float v : values)
        if (out.empty() || v - out.back() > 1.0f)
            out.push_back(v);
    return out;
}

struct Edge {
    int from, to;
    int gem; // -1: clear of every gem
    float length;
};

struct Grid {
    std::vector<Vector3> nodes;
    std::vector<Edge> edges;
};

bool buildGrid(const std::vector<Vector3>& gems, Grid& grid, std::string& why)
{
    std::vector<float> xs, zs;
    for (const Vector3& g : gems) {
        xs.push_back(g.x);
        zs.push_back(g.z);
    }
    xs = distinct(xs);
    zs = distinct(zs);
    if (xs.size() < 2) {
        why = "the gems stand in fewer than two columns";
        return false;
    }
    std::vector<float> lanes;
    lanes.push_back(xs[0] - (xs[1] - xs[0]) / 2.0f);
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        lanes.push_back((xs[i] + xs[i + 1]) / 2.0f);
    lanes.push_back(xs.back() + (xs.back() - xs[xs.size() - 2]) / 2.0f);
    const float y = gems[0].y;
    auto id = [&](size_t lane, size_t row) { return static_cast<int>(row * lanes.size() + lane); };
    for (float z : zs)
        for (float x : lanes)
            grid.nodes.push_back(Vector3(x, y, z));
    auto addEdge = [&](int a, int b) {
        const Vector3 &pa = grid.nodes[a], &pb = grid.nodes[b];
        // The one gem the stretch passes within reach of, if any; a stretch
        // near two gems, or passing one off its centre, is not used.
        int touched = -1;
        for (size_t g = 0; g < gems.size(); ++g) {
            const float c = std::min(clearance(gems[g], pa, pb), clearance(gems[g], pb, pa));
            if (c >= kClear)
                continue;
            if (touched != -1 || c > 1.0f)
                return;
            touched = static_cast<int>(g);
        }
        grid.edges.push_back({a, b, touched, flat(pa, pb)});
        grid.edges.push_back({b, a, touched, flat(pa, pb)});
    };
    for (size_t r = 0; r < zs.size(); ++r)
        for (size_t l = 0; l < lanes.size(); ++l) {
            if (l + 1 < lanes.size())
                addEdge(id(l, r), id(l + 1, r));
            if (r + 1 < zs.size())
                addEdge(id(l, r), id(l, r + 1));
        }
    return true;
}

// The shortest way from `start` to `goal` over stretches clear of every gem.
bool shortestClearWay(const Grid& grid, int start, int goal, std::vector<int>& way)
{
    const size_t n = grid.nodes.size();
    std::vector<float> dist(n, std::numeric_limits<float>::infinity());
    std::vector<int> previous(n, -1);
    std::vector<bool> done(n, false);
    dist[start] = 0.0f;
    for (size_t k = 0; k < n; ++k) {
        int u = -1;
        for (size_t i = 0; i < n; ++i)
            if (!done[i] && (u == -1 || dist[i] < dist[u]))
                u = static_cast<int>(i);
        if (u == -1 || std::isinf(dist[u]))
            break;
        done[u] = true;
        for (const Edge& e : grid.edges)
            if (e.from == u && e.gem == -1 && dist[u] + e.length < dist[e.to]) {
                dist[e.to] = dist[u] + e.length;
                previous[e.to] = u;
            }
    }
    if (std::isinf(dist[goal]))
        return false;
    way.clear();
    for (int v = goal; v != start; v = previous[v])
        way.insert(way.begin(), v);
    return true;
}

// Joins stretches clear of gems that carry on in the same direction.
void joinStraight(const Vector3& from, std::vector<Stretch>& walk)
{
    std::vector<Stretch> joined;
    Vector3 at = from;
    for (const Stretch& s : walk) {
        if (!joined.empty() && s.gem == -1 && joined.back().gem == -1) {
            const Vector3 before = joined.size() > 1 ? joined[joined.size() - 2].to : from;
            const Vector3 a = joined.back().to - before, b = s.to - at;
            if (std::fabs(a.x * b.z - a.z * b.x) < 1e-3f * (a.length() * b.length() + 1.0f)) {
                joined.back().to = s.to;
                at = s.to;
                continue;
            }
        }
        joined.push_back(s);
        at = s.to;
    }
    walk = joined;
}

} // namespace

bool planGemWalk(const std::vector<Vector3>& gems, const Vector3& from,
                 const std::vector<int>& order, std::vector<Stretch>& walk, std::string& why)
{
    Grid grid;
    if (!buildGrid(gems, grid, why))
        return false;
    int at = 0;
    for (size_t i = 1; i < grid.nodes.size(); ++i)
        if (flat(grid.nodes[i], from) < flat(grid.nodes[at], from))
            at = static_cast<int>(i);
    if (flat(grid.nodes[at], from) > 1.0f) {
        std::ostringstream s;
        s << "the walk starts at (" << from.x << ", " << from.z << "), off the grid";
        why = s.str();
        return false;
    }
    walk.clear();
    for (int gem : order) {
        // The cheapest of the passes through the gem (from either side),
        // with the clear way to its start.
        std::vector<int> best;
        const Edge* bestPass = nullptr;
        float bestLength = std::numeric_limits<float>::infinity();
        for (const Edge& pass : grid.edges) {
            if (pass.gem != gem)
                continue;
            std::vector<int> way;
            if (!shortestClearWay(grid, at, pass.from, way))
                continue;
            float length = pass.length;
            int v = at;
            for (int w : way) {
                length += flat(grid.nodes[v], grid.nodes[w]);
                v = w;
            }
            if (length < bestLength) {
                bestLength = length;
                best = way;
                bestPass = &pass;
            }
        }
        if (!bestPass) {
            why = "no clear way to a pass through gem " + std::to_string(gem);
            return false;
        }
        for (int w : best)
            walk.push_back({grid.nodes[w], -1});
        walk.push_back({grid.nodes[bestPass->to], gem});
        at = bestPass->to;
    }
    joinStraight(from, walk);
    return true;
}

float walkLength(const Vector3& from, const std::vector<Stretch>& walk)
{
    float length = 0.0f;
    Vector3 at = from;
    for (const Stretch& s : walk) {
        length += flat(at, s.to);
        at = s.to;
    }
    return length;
}

} // namespace route::leveltwo
