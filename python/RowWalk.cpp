// Broadcasting of the point arguments' shapes, and the axes along which their rows are walked.
#include "RowWalk.h"

#include "PointArguments.h"

namespace qorcld_python {

namespace {

std::string MismatchText(const std::string& function, const WalkedArgument& argument,
                         const WalkedArgument& other)
{
    const std::string text = ArgumentText(function, argument.Name());
    if (argument.Shape().size() == 1 && other.Shape().size() == 1) {
        const std::string elements = argument.Elements();
        return text + " has " + std::to_string(argument.Shape()[0]) + " " + elements
            + " but argument '" + other.Name() + "' has " + std::to_string(other.Shape()[0])
            + (elements == other.Elements() ? "" : std::string(" ") + other.Elements());
    }
    return text + " of shape " + argument.GivenShapeText()
        + " does not broadcast against argument '" + other.Name() + "' of shape "
        + other.GivenShapeText();
}

} // namespace

RowWalk::RowWalk(const std::string& function, const std::vector<const WalkedArgument*>& arguments)
    : _Arguments(arguments)
{
    std::size_t axes = 0;
    for (const WalkedArgument* argument : arguments)
        axes = std::max(axes, argument->Shape().size());

    // NumPy's rule: shapes aligned at their last axes agree along each axis, or are 1 there.
    _Shape.assign(axes, 1);
    std::vector<const WalkedArgument*> setBy(axes, nullptr);
    for (const WalkedArgument* pointer : arguments) {
        const WalkedArgument& argument = *pointer;
        const std::size_t offset = axes - argument.Shape().size();
        for (std::size_t j = 0; j < argument.Shape().size(); ++j) {
            const py::ssize_t length = argument.Shape()[j];
            py::ssize_t& broadcast = _Shape[offset + j];
            if (length == 1 || length == broadcast) continue;
            if (broadcast != 1)
                throw py::value_error(MismatchText(function, argument, *setBy[offset + j]));
            broadcast = length;
            setBy[offset + j] = &argument;
        }
    }
    for (const py::ssize_t length : _Shape) _Count *= static_cast<std::size_t>(length);

    // Each argument's step along each axis longer than 1, adjacent axes merged where every
    // argument's step along the outer one is its step along the inner one times the inner
    // length: then the two walk the same addresses as one axis.
    for (std::size_t axis = 0; axis < axes; ++axis) {
        const auto length = static_cast<std::size_t>(_Shape[axis]);
        if (length == 1) continue;
        bool merges = !_Lengths.empty();
        for (std::size_t k = 0; k < arguments.size() && merges; ++k)
            merges = _Steps[k].back() == StepOf(k, axis) * static_cast<std::ptrdiff_t>(length);
        for (std::size_t k = 0; k < arguments.size(); ++k) {
            if (merges)
                _Steps[k].back() = StepOf(k, axis);
            else
                _Steps[k].push_back(StepOf(k, axis));
        }
        if (merges)
            _Lengths.back() *= length;
        else
            _Lengths.push_back(length);
    }
}

std::ptrdiff_t RowWalk::StepOf(std::size_t k, std::size_t axis) const
{
    const WalkedArgument& argument = *_Arguments[k];
    const std::size_t offset = _Shape.size() - argument.Shape().size();
    if (axis < offset || argument.Shape()[axis - offset] == 1) return 0;
    return argument.Strides()[axis - offset];
}

bool RowWalk::IsFixed(std::size_t k) const
{
    return std::all_of(_Steps[k].begin(), _Steps[k].end(),
                       [](std::ptrdiff_t step) { return step == 0; });
}

std::string RowWalk::PointOf(std::size_t k, std::size_t row) const
{
    // The row's index along each broadcast axis, then the argument's own flat index, with 0
    // along the axes where it is broadcast.
    const std::vector<py::ssize_t>& shape = _Arguments[k]->Shape();
    const std::size_t offset = _Shape.size() - shape.size();
    std::vector<std::size_t> index(_Shape.size());
    for (std::size_t axis = _Shape.size(); axis-- > 0;) {
        index[axis] = row % static_cast<std::size_t>(_Shape[axis]);
        row /= static_cast<std::size_t>(_Shape[axis]);
    }
    std::size_t flat = 0;
    for (std::size_t j = 0; j < shape.size(); ++j)
        flat = flat * static_cast<std::size_t>(shape[j]) + (shape[j] == 1 ? 0 : index[offset + j]);
    return PointText(shape, flat);
}

} // namespace qorcld_python
