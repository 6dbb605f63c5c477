#pragma once
// Topology and geometry checks shared by the mesh tests. A mesh here is a list
// of positions and a list of triangles (three vertex numbers each).
//
// Edges are compared after welding vertices by position: two vertices at the
// same point are one corner of the surface even when their texture
// coordinates differ (a texture seam), so "closed" means closed as a shape.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace mesh_checks {

using Point = std::array<double, 3>;
using Tri = std::array<int, 3>;

struct Mesh {
    std::vector<Point> positions;
    std::vector<Tri> triangles;
};

// For each vertex, the number of the first vertex at exactly the same position.
inline std::vector<int> WeldByPosition(const Mesh& mesh) {
    std::map<Point, int> first;
    std::vector<int> weld(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i)
        weld[i] = first.emplace(mesh.positions[i], static_cast<int>(i)).first->second;
    return weld;
}

// Counts of every directed welded edge (a -> b, in triangle order).
inline std::map<std::pair<int, int>, int> DirectedEdges(const Mesh& mesh) {
    std::vector<int> weld = WeldByPosition(mesh);
    std::map<std::pair<int, int>, int> edges;
    for (const Tri& t : mesh.triangles)
        for (int k = 0; k < 3; ++k)
            ++edges[{weld[t[k]], weld[t[(k + 1) % 3]]}];
    return edges;
}

// "" when every welded edge is used once in each direction (a closed surface,
// consistently wound); otherwise a description of the first fault.
inline std::string ClosedFault(const Mesh& mesh) {
    auto edges = DirectedEdges(mesh);
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        int backCount = back == edges.end() ? 0 : back->second;
        if (count != 1 || backCount != 1)
            return "edge " + std::to_string(edge.first) + "->" + std::to_string(edge.second) + " used " +
                   std::to_string(count) + " times, reversed " + std::to_string(backCount) + " times";
    }
    return "";
}

// Triangles grouped into parts that share welded vertices; part number per triangle.
inline std::vector<int> PartOfTriangle(const Mesh& mesh, int* partCount) {
    std::vector<int> weld = WeldByPosition(mesh);
    std::vector<int> parent(mesh.positions.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int v) {
        while (parent[v] != v)
            v = parent[v] = parent[parent[v]];
        return v;
    };
    for (const Tri& t : mesh.triangles)
        for (int k = 1; k < 3; ++k)
            parent[root(weld[t[k]])] = root(weld[t[0]]);
    std::map<int, int> number;
    std::vector<int> part;
    for (const Tri& t : mesh.triangles)
        part.push_back(number.emplace(root(weld[t[0]]), static_cast<int>(number.size())).first->second);
    *partCount = static_cast<int>(number.size());
    return part;
}

inline Point Sub(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Point Cross(const Point& a, const Point& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double Length(const Point& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

// Twice the triangle's area times its unit normal.
inline Point AreaNormal(const Mesh& mesh, const Tri& t) {
    const Point& a = mesh.positions[t[0]];
    return Cross(Sub(mesh.positions[t[1]], a), Sub(mesh.positions[t[2]], a));
}

// Six times the signed volume enclosed by the given triangles: positive when
// a closed surface is wound counter-clockwise seen from outside.
inline double SignedVolume6(const Mesh& mesh, const std::vector<Tri>& triangles) {
    double sum = 0;
    for (const Tri& t : triangles) {
        const Point &a = mesh.positions[t[0]], &b = mesh.positions[t[1]], &c = mesh.positions[t[2]];
        Point bc = Cross(b, c);
        sum += a[0] * bc[0] + a[1] * bc[1] + a[2] * bc[2];
    }
    return sum;
}

inline double SmallestDoubleArea(const Mesh& mesh) {
    double smallest = INFINITY;
    for (const Tri& t : mesh.triangles)
        smallest = std::min(smallest, Length(AreaNormal(mesh, t)));
    return smallest;
}

inline int UnusedVertices(const Mesh& mesh) {
    std::vector<bool> used(mesh.positions.size(), false);
    for (const Tri& t : mesh.triangles)
        for (int v : t)
            used[v] = true;
    return static_cast<int>(std::count(used.begin(), used.end(), false));
}

inline bool IndicesInRange(const Mesh& mesh) {
    for (const Tri& t : mesh.triangles)
        for (int v : t)
            if (v < 0 || v >= static_cast<int>(mesh.positions.size()))
                return false;
    return true;
}

inline void Bounds(const Mesh& mesh, Point* lo, Point* hi) {
    *lo = *hi = mesh.positions.front();
    for (const Point& p : mesh.positions)
        for (int k = 0; k < 3; ++k) {
            (*lo)[k] = std::min((*lo)[k], p[k]);
            (*hi)[k] = std::max((*hi)[k], p[k]);
        }
}

}  // namespace mesh_checks
